/*
 * Drives the search-result child window through Google Test. Each test brings up the program's
 * main window and serves fixed pages from the fixture's loopback server. It then checks a
 * frmResult's layout, its refusal and counting of pop-ups, its status line, its history, printing
 * and teardown. Pop-up blocking is read from three places that must agree:
 * Module1::BlockedPopupCount, the main window's lblFlickguard caption and the list from
 * popUpWindows. A window is either opened bare with openResultWindow or opened on a page with
 * openOn, which waits for the load. Waits poll a condition up to a timeout, except where a short
 * fixed wait checks that nothing happens.
 */
#include "support/OnScreen.h"
#include "support/ProgramFixture.h"
#include "support/Wait.h"

#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/Twips.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <functional>
#include <optional>
#include <vector>

#include <signal.h>

using testsupport::navigated;
using testsupport::popUpWindows;
using testsupport::ProgramFixture;

namespace {

// Milliseconds allowed for a page load or a pop-up refusal; every wait that depends on network or
// renderer work is bounded by it.
constexpr int LoadTimeout = 20000;

// Opens two windows by script while the page loads, so one load must add 2 to the refusal count
// and the server must never see either address.
const char *const TwoPopUps = "<html><body><script>"
                              "window.open('/popup-a'); window.open('/popup-b');"
                              "</script></body></html>";
const char *const OnePopUp = "<html><body><script>window.open('/popup-c');</script></body></html>";
// The link is fixed over the whole viewport, so a click anywhere on the view lands on it and asks
// for a new window.
const char *const LinkToNewWindow =
    "<html><body style='margin:0'><a target='_blank' href='/popup-link' "
    "style='position:fixed;left:0;top:0;width:100%;height:100%'>new window</a></body></html>";
// An 80 by 40 pixel block link at the top-left: a pointer at (20, 20) hovers it and one at (200,
// 150) is off it.
const char *const LinkInTheCorner =
    "<html><body style='margin:0'><a href='/hovered?x=1' "
    "style='display:block;width:80px;height:40px'>corner</a></body></html>";
// Served for every address a pop-up or link points at, so a window that gets through leaves a
// request in the server's log.
const char *const PlainPage = "<html><body><p>A page of results.</p></body></html>";

// Reads the caption the main window keeps of refused pop-ups, such as Flickguarded: 2.
QString flickguardLabel()
{
    return frmMain::instance().lblFlickguard->text();
}

// Checks each of the four twips values on its own and tags each failure with the object name, so a
// table-driven test shows which control is out of place.
void expectPlace(const QWidget *control, const twips::Rect &expected)
{
    const twips::Rect actual = twips::placement(control);
    EXPECT_EQ(actual.Left, expected.Left) << control->objectName().toStdString();
    EXPECT_EQ(actual.Top, expected.Top) << control->objectName().toStdString();
    EXPECT_EQ(actual.Width, expected.Width) << control->objectName().toStdString();
    EXPECT_EQ(actual.Height, expected.Height) << control->objectName().toStdString();
}

// Calls handle with the print dialog once it is open; handle must close it.
void whenPrintDialogOpens(QObject *context, std::function<void(QPrintDialog *)> handle)
{
    // The print dialog runs its own modal event loop, so it cannot be reached after the call that
    // opens it returns. A timer owned by context polls every 50 ms from inside that loop instead,
    // and it goes away with context if no dialog ever appears.
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            // Stopped before handle runs, so handle is not called again while it closes the
            // dialog. The timer is deleted later because it is still inside its own timeout.
            poll->stop();
            poll->deleteLater();
            handle(dialog);
        }
    });
    poll->start(50);
}

void chooseFileOutput(QPrintDialog *dialog, const QString &path)
{
    // Finds the file-output controls by object name inside Qt's print dialog. An ASSERT in a void
    // helper only ends the helper; the test itself carries on.
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && fileName) << "the print dialog has no file output";
    // The printer entry whose name contains PDF prints to a file; with no such entry findText
    // gives -1 and the next assertion stops.
    const int toFile = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
    ASSERT_GE(toFile, 0);
    printers->setCurrentIndex(toFile);
    fileName->setText(path);
}

} // namespace

// The main window is up and shown; pages come from the fixture's loopback server.
class ResultWindow : public ProgramFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first, and the main window must be on screen before any result
        // window, since result windows appear in its MDI area.
        ProgramFixture::SetUp();
        frmMain &main = frmMain::instance();
        main.show();
        ASSERT_TRUE(testsupport::onScreen(&main));
        server.serve("/two-popups", TwoPopUps);
        server.serve("/one-popup", OnePopUp);
        server.serve("/link-to-new-window", LinkToNewWindow);
        server.serve("/link-in-the-corner", LinkInTheCorner);
        // Every page a pop-up or link leads to gets the same plain page; the tests only look at
        // whether the server received it.
        for (const char *path : {"/plain", "/popup-a", "/popup-b", "/popup-c", "/popup-link",
                                 "/hovered"})
            server.serve(path, PlainPage);
    }

    void TearDown() override
    {
        // Pop-ups that got through are top-level windows outside the MDI area, so they are closed
        // here before the base fixture tears the program down.
        for (platform::WebBrowser *window : popUpWindows())
            window->close();
        ProgramFixture::TearDown();
    }

    frmResult *openResultWindow()
    {
        // Shown without loading a page, so layout tests see the fit made on first show and no
        // network traffic.
        auto *form = new frmResult;
        form->Show();
        return form;
    }

    // Opens a result window on the page and waits until the page has loaded.
    frmResult *openOn(const std::string &path)
    {
        return testsupport::openResultWindowOn(server.url(path));
    }

    bool waitForLabel(const QString &text)
    {
        // Polls until the caption matches exactly and gives false after LoadTimeout; callers print
        // the caption actually seen.
        return testsupport::waitFor([&] { return flickguardLabel() == text; }, LoadTimeout);
    }
};

TEST_F(ResultWindow, IsCreatedHiddenInTheMainWindowsAreaWithItsDesign)
{
    // Construction alone adds one hidden sub-window to the main window's area, and frmResult::of
    // maps that sub-window back to its form.
    auto *form = new frmResult;
    QMdiSubWindow *child = form->childWindow();

    EXPECT_EQ(frmMain::instance().mdiArea->subWindowList(), QList<QMdiSubWindow *>{child});
    EXPECT_EQ(frmResult::of(child), form);
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(form->Caption(), "Seach Results");
    EXPECT_FALSE(child->windowIcon().isNull());
    EXPECT_FALSE(child->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(child->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(child->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form->txtText->isReadOnly());
    EXPECT_EQ(form->findChild<platform::WebBrowser *>("WebBrowser1"), form->WebBrowser1);
    EXPECT_EQ(form->findChild<QLineEdit *>("txtText"), form->txtText);
    // Nothing is fitted before the window first shows.
    EXPECT_EQ(twips::placement(child).Width, 4530);
    EXPECT_EQ(twips::placement(child).Height, 3960);
    // Design values: after the first show they become 30, 30, 4380, 3160 for the browser and a
    // status line at 3190, as the next test shows.
    expectPlace(form->WebBrowser1, twips::Rect{30, 30, 4305, 2655});
    expectPlace(form->txtText, twips::Rect{30, 3210, 4005, 315});

    // setCaption writes straight through to the sub-window's title.
    form->setCaption("Engine 7");
    EXPECT_EQ(child->windowTitle(), "Engine 7");
}

TEST_F(ResultWindow, FitsBrowserAndStatusLineToTheOuterSize)
{
    // Each case sets the height and then the width, in twips, on a freshly shown window. The
    // browser keeps a 30-twip margin and takes the outer width less 150 and the outer height less
    // 800; the status line, 315 high, sits 30 below it. For 6000 by 5000 that gives 6000 - 150 =
    // 5850 wide, 5000 - 800 = 4200 high and a status line at 30 + 4200 = 4230. At exactly 800 the
    // browser height is 0. Below 800 high or 150 wide, that dimension of the controls keeps its
    // last value.
    const struct {
        const char *name;
        std::optional<float> height, width; // set in this order on a shown window
        twips::Rect browser;
        twips::Rect status;
    } cases[] = {
        {"as loaded", {}, {}, {30, 30, 4380, 3160}, {30, 3190, 4380, 315}},
        {"6000 x 5000", 5000, 6000, {30, 30, 5850, 4200}, {30, 4230, 5850, 315}},
        {"exactly 800 high", 800, {}, {30, 30, 4380, 0}, {30, 30, 4380, 315}},
        {"below 800 high keeps the height", 600, 5000, {30, 30, 4850, 3160},
         {30, 3190, 4850, 315}},
        {"below 150 wide keeps the width", 5000, 100, {30, 30, 4380, 4200},
         {30, 4230, 4380, 315}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmResult *form = openResultWindow();
        QMdiSubWindow *child = form->childWindow();
        if (c.height)
            ASSERT_TRUE(twips::setHeight(child, *c.height));
        if (c.width)
            ASSERT_TRUE(twips::setWidth(child, *c.width));

        const twips::Rect outer = twips::placement(child);
        // The outer size takes the requested value even in the cases where the controls keep their
        // old one.
        EXPECT_EQ(outer.Height, c.height.value_or(3960));
        EXPECT_EQ(outer.Width, c.width.value_or(4530));
        expectPlace(form->WebBrowser1, c.browser);
        expectPlace(form->txtText, c.status);
        // Unloaded each round so the next case starts from a single sub-window.
        form->Unload();
    }
}

TEST_F(ResultWindow, FollowsWhenMaximisedAndRestored)
{
    frmResult *form = openResultWindow();
    QMdiSubWindow *child = form->childWindow();

    // Maximised, the window fills the area's viewport, so the expected placement is the resize
    // formula applied to the viewport's pixel size converted to twips.
    child->showMaximized();
    ASSERT_TRUE(testsupport::waitFor([&] { return child->isMaximized(); }, 5000));
    const QSize area = frmMain::instance().mdiArea->viewport()->size();
    const float width = twips::fromPixels(area.width());
    const float height = twips::fromPixels(area.height());
    expectPlace(form->WebBrowser1, twips::Rect{30, 30, width - 150, height - 800});
    expectPlace(form->txtText, twips::Rect{30, 30 + height - 800, width - 150, 315});

    // Restoring returns to the 4530 by 3960 twips outer size, and with it the as-loaded layout.
    child->showNormal();
    expectPlace(form->WebBrowser1, twips::Rect{30, 30, 4380, 3160});
    expectPlace(form->txtText, twips::Rect{30, 3190, 4380, 315});
}

TEST_F(ResultWindow, RefusesAndCountsEveryPopUpWhileFlickguardIsTicked)
{
    openOn("/two-popups");
    // The count rises by one per refused window, and neither address reaches the server, so
    // refusal happens before any request is made.
    ASSERT_TRUE(waitForLabel("Flickguarded: 2")) << flickguardLabel().toStdString();
    EXPECT_EQ(Module1::BlockedPopupCount, 2);
    EXPECT_TRUE(popUpWindows().empty());
    EXPECT_FALSE(server.received("/popup-a"));
    EXPECT_FALSE(server.received("/popup-b"));

    // The count carries on from 2 in a second result window; each openOn adds its own sub-window,
    // hence 2 in the area.
    openOn("/one-popup");
    ASSERT_TRUE(waitForLabel("Flickguarded: 3")) << flickguardLabel().toStdString();
    EXPECT_EQ(Module1::BlockedPopupCount, 3);
    EXPECT_TRUE(popUpWindows().empty());
    EXPECT_EQ(frmMain::instance().mdiArea->subWindowList().size(), 2);
}

TEST_F(ResultWindow, LetsPopUpsThroughUnlessTickedAndCountsOnAfterwards)
{
    frmResult *form = openOn("/one-popup");
    ASSERT_TRUE(waitForLabel("Flickguarded: 1"));

    // Both the unticked and the greyed state let pop-ups through; only the fully ticked state
    // refuses.
    for (Qt::CheckState state : {Qt::Unchecked, Qt::PartiallyChecked}) {
        SCOPED_TRACE(state);
        frmMain::instance().chkFlickguard->setCheckState(state);
        const size_t before = popUpWindows().size();
        // Refresh reruns the page's script, so each round asks for one more pop-up.
        form->WebBrowser1->Refresh();
        ASSERT_TRUE(testsupport::waitFor([&] { return popUpWindows().size() == before + 1; },
                                    LoadTimeout));
        // An allowed pop-up is a top-level window rather than a sub-window of the area, and it
        // leaves the count and the caption at 1.
        EXPECT_EQ(popUpWindows().back()->parentWidget(), nullptr);
        EXPECT_EQ(frmMain::instance().mdiArea->subWindowList().size(), 1);
        EXPECT_TRUE(testsupport::waitFor([&] { return server.received("/popup-c"); }, LoadTimeout));
        EXPECT_EQ(Module1::BlockedPopupCount, 1);
        EXPECT_EQ(flickguardLabel(), "Flickguarded: 1");
    }

    // Ticked again, the same refresh is refused and counted as 2, while the two pop-ups let
    // through earlier are still open.
    frmMain::instance().chkFlickguard->setCheckState(Qt::Checked);
    form->WebBrowser1->Refresh();
    ASSERT_TRUE(waitForLabel("Flickguarded: 2"));
    EXPECT_EQ(Module1::BlockedPopupCount, 2);
    ASSERT_EQ(popUpWindows().size(), 2);

    const QPointer<platform::WebBrowser> closed = popUpWindows().front();
    closed->close();
    // Runs pending deferred deletes at once, so the guarded pointer shows whether closing
    // destroyed the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "a closed pop-up window is released";
}

TEST_F(ResultWindow, RefusesAtTheLargestCountAndShowsItAgain)
{
    // 32767 is the largest int16 value; refusing two more pop-ups leaves the count and the caption
    // there rather than wrapping.
    Module1::BlockedPopupCount = 32767;
    openOn("/two-popups");
    ASSERT_TRUE(waitForLabel("Flickguarded: 32767")) << flickguardLabel().toStdString();
    EXPECT_EQ(Module1::BlockedPopupCount, 32767);
    const QLabel *label = frmMain::instance().lblFlickguard;
    // The label must be at least as wide as its size hint with the widest caption it can show.
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the longest caption is cut off";
    EXPECT_TRUE(popUpWindows().empty());
    EXPECT_FALSE(server.received("/popup-a"));
}

TEST_F(ResultWindow, RefusesALinkToANewWindowThatTheUserClicks)
{
    frmResult *form = openOn("/link-to-new-window");

    // A user click on the full-page link asks for a target=_blank window and must meet the same
    // refusal as a scripted window.open.
    testsupport::clickPage(form->WebBrowser1);

    ASSERT_TRUE(waitForLabel("Flickguarded: 1")) << flickguardLabel().toStdString();
    EXPECT_EQ(Module1::BlockedPopupCount, 1);
    EXPECT_TRUE(popUpWindows().empty());
    EXPECT_FALSE(server.received("/popup-link"));
}

TEST_F(ResultWindow, StatusLineShowsTheLoadAndTheHoveredLink)
{
    frmResult *form = openResultWindow();
    QStringList shown;
    // Records every text the status line takes, because the loading message may be replaced by
    // Done before a poll could read it.
    QObject::connect(form->txtText, &QLineEdit::textChanged, form,
                     [&shown](const QString &text) { shown << text; });
    const QString address = server.url("/link-in-the-corner");

    ASSERT_TRUE(navigated(form->WebBrowser1, address));
    ASSERT_TRUE(testsupport::waitFor([&] { return form->txtText->text() == "Done"; }, 5000));
    // The first text set is the loading message with the full address.
    EXPECT_EQ(shown.value(0), "Opening page " + address + "...");

    // Hover reporting needs a real windowing platform; the load checks above still count when this
    // skips.
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "the offscreen platform reports no hovered links";
    // Mouse events go to the view's focus proxy, the widget that draws the page.
    QWidget *surface = form->WebBrowser1->focusProxy();
    QTest::mouseMove(surface, QPoint(20, 20));
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return form->txtText->text() == server.url("/hovered?x=1"); }, 5000))
        << form->txtText->text().toStdString();
    // (200, 150) lies outside the corner link, and leaving the link must empty the status line.
    QTest::mouseMove(surface, QPoint(200, 150));
    EXPECT_TRUE(testsupport::waitFor([&] { return form->txtText->text().isEmpty(); }, 5000))
        << form->txtText->text().toStdString();
}

TEST_F(ResultWindow, BrowserNavigatesBackAndForwardAndDoesNothingWithoutHistory)
{
    platform::WebBrowser *browser = openResultWindow()->WebBrowser1;
    const QUrl first(server.url("/plain"));
    // Percent escapes and plus signs must reach the server exactly as sent; second is later
    // compared against this same address.
    const std::string query = "/plain?q=c%2B%2B+x%20y&n=%231";
    const QUrl second(server.url(query));

    // With a single history entry, GoBack and GoForward must change nothing; the short fixed wait
    // gives any stray navigation time to show.
    ASSERT_TRUE(navigated(browser, first.toString()));
    browser->GoBack();
    browser->GoForward();
    QTest::qWait(300);
    EXPECT_EQ(browser->url(), first);

    ASSERT_TRUE(navigated(browser, server.url(query)));
    EXPECT_TRUE(server.received(query));

    browser->GoBack();
    EXPECT_TRUE(testsupport::waitFor([&] { return browser->url() == first; }, LoadTimeout));
    browser->GoForward();
    EXPECT_TRUE(testsupport::waitFor([&] { return browser->url() == second; }, LoadTimeout));

    // Refresh must send a new request, and the last one received must again be the encoded query.
    const size_t requests = server.requests().size();
    browser->Refresh();
    EXPECT_TRUE(testsupport::waitFor([&] { return server.requests().size() > requests; }, LoadTimeout));
    EXPECT_EQ(server.requests().back(), query);
}

TEST_F(ResultWindow, PrintsThePageThroughThePrintDialog)
{
    platform::WebBrowser *browser = openOn("/plain")->WebBrowser1;
    const QString pdf = folder.filePath("page.pdf");
    // The spy must stay empty after a cancelled dialog and get one entry after an accepted one.
    QSignalSpy finished(browser, &QWebEngineView::printFinished);

    bool cancelled = false;
    whenPrintDialogOpens(browser, [&](QPrintDialog *dialog) {
        chooseFileOutput(dialog, pdf);
        cancelled = true;
        dialog->reject();
    });
    // This call must bring up the print dialog; the handler runs while the call is still inside
    // the dialog's loop.
    browser->ExecWB(6, 0);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(browser->findChildren<QPrintDialog *>().isEmpty()) << "the dialog is left over";
    // A fixed wait before checking that a cancelled print produced neither a signal nor a file.
    QTest::qWait(500);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));

    bool accepted = false;
    whenPrintDialogOpens(browser, [&](QPrintDialog *dialog) {
        EXPECT_TRUE(testsupport::onScreen(dialog));
        chooseFileOutput(dialog, pdf);
        accepted = true;
        dialog->accept();
        // If accepting leaves the dialog open, rejecting it still meets whenPrintDialogOpens' rule
        // that handle must close it, so ExecWB can return.
        if (dialog->isVisible())
            dialog->reject();
    });
    browser->ExecWB(6, 0);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }, 30000));
    // The first argument of the first emission is the success flag.
    EXPECT_TRUE(finished.first().first().toBool());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with %PDF-, and one that holds a page runs past 500 bytes.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 500);
}

TEST_F(ResultWindow, ClosingOrUnloadingReleasesTheWindowAndKeepsTheCounts)
{
    // Counts are set directly beforehand; closing by the close box and closing by Unload must both
    // leave them as they were.
    Module1::BlockedPopupCount = 7;
    Module1::OpenWindowCount = 3;
    frmResult *byCloseBox = openResultWindow();
    frmResult *unloaded = openResultWindow();
    const QPointer<platform::WebBrowser> browsers[] = {byCloseBox->WebBrowser1,
                                                       unloaded->WebBrowser1};

    byCloseBox->childWindow()->close();
    unloaded->Unload();
    // Deletion is deferred, so pending deletes are run before checking that both browsers are gone
    // and the area is empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(frmMain::instance().mdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(browsers[0].isNull());
    EXPECT_TRUE(browsers[1].isNull());
    EXPECT_EQ(Module1::BlockedPopupCount, 7);
    EXPECT_EQ(Module1::OpenWindowCount, 3);
    // Setting the count directly does not rewrite the caption, and closing windows does not
    // rewrite it either, so it still reads 0.
    EXPECT_EQ(flickguardLabel(), "Flickguarded: 0");
}

TEST_F(ResultWindow, KilledRendererLeavesTheWindowOpenAndTheProgramWorking)
{
    frmResult *form = openOn("/plain");
    QWebEnginePage *page = form->WebBrowser1->page();
    QSignalSpy terminated(page, &QWebEnginePage::renderProcessTerminated);
    // The renderer is a separate process; a positive PID means one is running for this page.
    const qint64 pid = page->renderProcessPid();
    ASSERT_GT(pid, 0);

    // SIGKILL cannot be caught, so the renderer dies at once, and the test then waits for the
    // page's termination signal.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return !terminated.isEmpty(); }, LoadTimeout));

    // The window whose renderer died stays the only sub-window and stays visible. A new window
    // still loads, and the window whose renderer died can navigate again.
    EXPECT_EQ(frmMain::instance().mdiArea->subWindowList(),
              QList<QMdiSubWindow *>{form->childWindow()});
    EXPECT_TRUE(form->childWindow()->isVisible());
    frmResult *other = openOn("/popup-a");
    EXPECT_EQ(other->WebBrowser1->url(), server.url("/popup-a"));
    EXPECT_TRUE(navigated(form->WebBrowser1, server.url("/popup-b")));
}
