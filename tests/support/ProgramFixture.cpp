/*
 * Gives each browser test a program in a known state, plus helpers that drive it. resetProgram
 * runs before and after every test: result windows are deleted, every form is unloaded, deferred
 * deletions are flushed and the lists and counts in Module1 are cleared. SetUp then points the
 * program folder at a temporary directory, the list server at the fixture's loopback server and
 * the clock at a fake one; TearDown puts back the folder and the clock. startUp runs the real
 * start-up while a timer records and dismisses each modal message box it raises.
 */
#include "support/ProgramFixture.h"

#include "browser/Module1.h"
#include "browser/StartUp.h"
#include "browser/frmAbout.h"
#include "browser/frmAboutFG.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "browser/frmSplash.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/WebBrowser.h"
#include "support/OnScreen.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

namespace testsupport {

void resetProgram()
{
    // Result windows are deleted only when the main window is loaded, and before the forms unload.
    if (frmMain::isLoaded()) {
        for (QMdiSubWindow *window : frmMain::instance().mdiArea->subWindowList())
            delete window;
    }
    frmMain::unload();
    frmSplash::unload();
    frmAbout::unload();
    frmAboutFG::unload();
    // Unloaded forms are deleted later; flushing deferred deletions makes them go now, before the
    // next test loads new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::EngineNames = {};
    Module1::EngineUrls = {};
    Module1::DefaultEngines = {};
    Module1::OpenWindowCount = 0;
    Module1::BlockedPopupCount = 0;
}

std::set<int> tickedEngines()
{
    std::set<int> ticked;
    // Engine boxes are numbered 1 to 50.
    for (int n = 1; n <= 50; ++n) {
        if (frmMain::instance().Check(n)->isChecked())
            ticked.insert(n);
    }
    return ticked;
}

bool navigated(platform::WebBrowser *browser, const QString &url)
{
    // The spy is connected before Navigate, so a load that finishes at once is still caught.
    QSignalSpy finished(browser, &QWebEngineView::loadFinished);
    browser->Navigate(url);
    // Only the first loadFinished counts, and its argument says whether that load succeeded; after
    // the default 20 s with no load, the result is false.
    return waitFor([&] { return !finished.isEmpty(); }) && finished.first().first().toBool();
}

frmResult *openResultWindowOn(const QString &url)
{
    auto *form = new frmResult;
    // EXPECT, not ASSERT, since the function returns a value: the form comes back even when its
    // page fails to load.
    form->Show();
    EXPECT_TRUE(navigated(form->WebBrowser1, url)) << url.toStdString();
    return form;
}

void clickPage(platform::WebBrowser *browser)
{
    // two animation frames on, the first has reached the screen
    browser->page()->runJavaScript(QStringLiteral(
        "requestAnimationFrame(() => requestAnimationFrame(() => document.title = 'drawn'))"));
    // The title change tells that a frame was drawn; ASSERT returns early so no click goes to an
    // undrawn page.
    ASSERT_TRUE(waitFor([browser] { return browser->title() == QLatin1String("drawn"); }))
        << "the page never drew itself";
    // The view draws into a child widget set as its focus proxy, and mouse input has to go to that
    // child.
    QWidget *surface = browser->focusProxy();
    ASSERT_TRUE(surface);
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
}

std::vector<platform::WebBrowser *> popUpWindows()
{
    std::vector<platform::WebBrowser *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *browser = qobject_cast<platform::WebBrowser *>(widget);
        // Only visible top-level browsers count.
        if (browser && browser->isVisible())
            windows.push_back(browser);
    }
    return windows;
}

void ProgramFixture::SetUp()
{
    resetProgram();
    ASSERT_TRUE(folder.isValid());
    platform::overrideProgramFolder(folder.path());
    Module1::ListServer() = server.url();
    // Each reading is a quarter second after the last, starting from 100: 100.25, 100.5, 100.75
    // and so on, so a pause that waits for the clock to pass a mark ends after a few readings.
    platform::timeOfDay() = [reading = 100.0]() mutable { return reading += 0.25; };
}

void ProgramFixture::TearDown()
{
    resetProgram();
    platform::overrideProgramFolder(QString());
    platform::timeOfDay() = platform::secondsSinceMidnight;
}

QString ProgramFixture::listPath() const
{
    return folder.filePath(QStringLiteral("Tetherline.dll"));
}

void ProgramFixture::writeList(const QByteArray &content) const
{
    QFile file(listPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void ProgramFixture::serveList(const std::string &content)
{
    // The list is served at this path on the fixture's server, whose url() is the list server.
    server.serve("/wrenfold25/Tetherline.dll", content, "application/octet-stream");
}

bool ProgramFixture::startUp()
{
    QTimer watch;
    // StartUp blocks in each box's modal loop; the timer still fires inside that loop, so the box
    // is recorded and closed with Ok there.
    QObject::connect(&watch, &QTimer::timeout, &watch, [this, &watch] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            watch.stop(); // the wait for the screen runs events, this timer's among them
            EXPECT_TRUE(onScreen(box));
            messages << box->text();
            box->done(QMessageBox::Ok);
            // Restarted to catch the next box.
            watch.start();
        }
    });
    watch.start(20);
    return StartUp();
}

} // namespace testsupport
