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

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

namespace testsupport {

void resetProgram()
{
    if (frmMain::isLoaded()) {
        for (QMdiSubWindow *window : frmMain::instance().mdiArea->subWindowList())
            delete window;
    }
    frmMain::unload();
    frmSplash::unload();
    frmAbout::unload();
    frmAboutFG::unload();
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
    for (int n = 1; n <= 50; ++n) {
        if (frmMain::instance().Check(n)->isChecked())
            ticked.insert(n);
    }
    return ticked;
}

void ProgramFixture::SetUp()
{
    resetProgram();
    ASSERT_TRUE(folder.isValid());
    platform::overrideProgramFolder(folder.path());
    Module1::ListServer() = server.url();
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
    server.serve("/wrenfold25/Tetherline.dll", content, "application/octet-stream");
}

bool ProgramFixture::startUp()
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    watch.start(20);
    return StartUp();
}

} // namespace testsupport
