/*
 * Tests the pop-up windows that pages in a result window open while Flickguard is cleared, and
 * runs only on the X server. The fixture shows the main window, clears Flickguard and serves pages
 * that open pop-ups by script or by a link. Each pop-up page carries its name as its title. The
 * tests wait for pop-ups with popUpWindows and check placement, focus and title. They also check
 * that each pop-up has no parent and that the MDI area holds only the result window. Other tests
 * cover closing a pop-up by script or by the window manager, and that closing the main window ends
 * the program.
 */
#include "support/OnScreen.h"
#include "support/ProgramFixture.h"
#include "support/Wait.h"

#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <optional>
#include <string>
#include <vector>

using testsupport::onScreen;
using testsupport::openResultWindowOn;
using testsupport::popUpWindows;
using testsupport::ProgramFixture;

namespace {

// Milliseconds allowed for every wait in this file: page loads, pop-up counts and releases.
constexpr int LoadTimeout = 20000;

std::string opener(const std::string &script)
{
    // Wraps the script in a page body so that it runs as soon as the page loads.
    return "<html><body><script>" + script + "</script></body></html>";
}

std::string titled(const std::string &title)
{
    // Puts the name in both title and body, so a pop-up's window title shows which page it loaded.
    return "<html><head><title>" + title + "</title></head><body>" + title + "</body></html>";
}

// The link is fixed at 0,0 over the whole viewport, so a click anywhere on the page hits it and
// opens a new window through target _blank.
const char *const LinkToNewWindow =
    "<html><body style='margin:0'><a target='_blank' href='/popup-link' "
    "style='position:fixed;left:0;top:0;width:100%;height:100%'>new window</a></body></html>";

// Waits until the count equals the given number exactly; it is used with 1 and 2 after opening and
// 0 after closing.
bool waitForPopUps(size_t count)
{
    return testsupport::waitFor([count] { return popUpWindows().size() == count; }, LoadTimeout);
}

} // namespace

// The main window is on screen with Flickguard cleared, so that pop-ups are let through.
class PopUpWindows : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Skips on any platform other than xcb, since onScreen asks the X server what it shows.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "what the screen shows is the X server's to say";
        frmMain &main = frmMain::instance();
        main.show();
        ASSERT_TRUE(onScreen(&main));
        main.chkFlickguard->setChecked(false);
        server.serve("/opens-plain", opener("window.open('/popup-plain');"));
        server.serve("/opens-sized", opener("window.open('/popup-sized', 'sized', "
                                            "'width=320,height=240,left=40,top=50');"));
        server.serve("/opens-two", opener("window.open('/popup-a'); window.open('/popup-b');"));
        server.serve("/link-to-new-window", LinkToNewWindow);
        for (const char *page : {"popup-plain", "popup-sized", "popup-a", "popup-b", "popup-link"})
            server.serve(std::string("/") + page, titled(page));
    }

    void TearDown() override
    {
        // Closes any pop-up still open, so a failed test does not leave windows for the next one.
        for (platform::WebBrowser *window : popUpWindows())
            window->close();
        ProgramFixture::TearDown();
    }

    frmResult *openOn(const std::string &path) { return openResultWindowOn(server.url(path)); }
};

TEST_F(PopUpWindows, EachOpensOnTheDesktopTitledByItsPageAndTakesTheFocus)
{
    // The primary screen's available area, used to check the default size of pop-ups opened
    // without one.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *name;
        std::string page;
        bool clickTheLink;
        std::string popUp;
        std::optional<QSize> size; // the page's own, inside the frame
        std::optional<QPoint> place; // the window's, frame and all
    } cases[] = {
        {"window.open", "/opens-plain", false, "popup-plain", {}, {}},
        {"window.open with a size and place", "/opens-sized", false, "popup-sized",
         QSize(320, 240), QPoint(40, 50)},
        {"a link to a new window, clicked", "/link-to-new-window", true, "popup-link", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmResult *form = openOn(c.page);
        if (c.clickTheLink)
            testsupport::clickPage(form->WebBrowser1);
        ASSERT_TRUE(waitForPopUps(1));
        platform::WebBrowser *popUp = popUpWindows().front();

        EXPECT_TRUE(onScreen(popUp));
        EXPECT_TRUE(QTest::qWaitForWindowActive(popUp));
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return popUp->windowTitle() == QString::fromStdString(c.popUp); }, LoadTimeout))
            << popUp->windowTitle().toStdString();
        EXPECT_TRUE(server.received("/" + c.popUp));
        EXPECT_EQ(popUp->parentWidget(), nullptr);
        // A size from window.open must match exactly. Otherwise the pop-up must fit on the screen
        // from its top-left corner and be at least 400 by 300.
        if (c.size)
            EXPECT_EQ(popUp->size(), *c.size);
        else
            EXPECT_TRUE(screen.contains(QRect(screen.topLeft(), popUp->size()))
                        && popUp->width() >= 400 && popUp->height() >= 300)
                << popUp->width() << "x" << popUp->height();
        if (c.place)
            EXPECT_EQ(popUp->frameGeometry().topLeft(), *c.place);

        // The pop-up must not become an MDI sub-window; the area holds only the result form's
        // window.
        EXPECT_EQ(frmMain::instance().mdiArea->subWindowList(),
                  QList<QMdiSubWindow *>{form->childWindow()});
        EXPECT_EQ(Module1::BlockedPopupCount, 0);
        EXPECT_EQ(frmMain::instance().lblFlickguard->text(), "Flickguarded: 0");
        popUp->close();
        // The result form is unloaded and the pop-up count waited down to 0, so each row starts
        // with no windows left from the last.
        form->Unload();
        ASSERT_TRUE(waitForPopUps(0));
    }
}

TEST_F(PopUpWindows, ThePopUpsScriptClosesItAndReleasesItsPage)
{
    openOn("/opens-plain");
    ASSERT_TRUE(waitForPopUps(1));
    platform::WebBrowser *popUp = popUpWindows().front();
    ASSERT_TRUE(onScreen(popUp));
    const QPointer<QWidget> window = popUp;
    const QPointer<QWebEnginePage> page = popUp->page();

    // The pop-up page closes its own window by script.
    popUp->page()->runJavaScript(QStringLiteral("window.close();"));

    // A QPointer turns null when its object is destroyed, so both null means the window and its
    // page were both deleted.
    EXPECT_TRUE(testsupport::waitFor([&] { return window.isNull() && page.isNull(); }, LoadTimeout));
    EXPECT_EQ(frmMain::instance().mdiArea->subWindowList().size(), 1);
}

TEST_F(PopUpWindows, TheWindowManagersCloseReleasesThatPopUpAlone)
{
    frmResult *form = openOn("/opens-two");
    ASSERT_TRUE(waitForPopUps(2));
    const std::vector<platform::WebBrowser *> popUps = popUpWindows();
    for (platform::WebBrowser *popUp : popUps)
        ASSERT_TRUE(onScreen(popUp));
    const QPointer<QWidget> closed = popUps.front();
    const QPointer<QWebEnginePage> closedPage = popUps.front()->page();
    // Records lastWindowClosed, which must not fire, since the other pop-up, the result window and
    // the main window stay open.
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);

    testsupport::closeFromWindowManager(popUps.front());

    EXPECT_TRUE(testsupport::waitFor([&] { return closed.isNull() && closedPage.isNull(); }, LoadTimeout));
    EXPECT_TRUE(onScreen(popUps.back()));
    EXPECT_TRUE(onScreen(form->childWindow()));
    EXPECT_TRUE(onScreen(&frmMain::instance()));
    EXPECT_TRUE(lastWindowClosed.isEmpty());
}

// Last in this file: it runs the program's event loop to its end.
TEST_F(PopUpWindows, ClosingTheMainWindowEndsTheProgramWhileAPopUpIsOpen)
{
    openOn("/opens-plain");
    ASSERT_TRUE(waitForPopUps(1));
    ASSERT_TRUE(onScreen(popUpWindows().front()));

    frmMain &main = frmMain::instance();
    // The close is queued so it runs inside exec. The second timer exits with 1 after 10 s, so a
    // program kept alive by the pop-up fails the check instead of hanging.
    QTimer::singleShot(0, &main, &QWidget::close);
    QTimer::singleShot(10000, &main, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "the pop-up window kept the program running";
}
