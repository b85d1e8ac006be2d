/*
 * Checks the main window's toolbar buttons using a prepared engine list instead of a download. The
 * Toolbar fixture fills fifty engine names, empty URLs and twenty-five defaults numbered 21 to 45,
 * then shows the main window. Tests press buttons with real mouse clicks and read back the panel
 * height in twips, the se value, the Command7 face, the ticked engines, the MDI result windows and
 * the counters in Module1. tick() clears every box through checknone() first, so each case starts
 * from exactly the listed engines.
 */
#include "support/ProgramFixture.h"
#include "support/Wait.h"

#include "browser/Module1.h"
#include "browser/frmAbout.h"
#include "browser/frmAboutFG.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/Twips.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <set>
#include <vector>

using testsupport::ProgramFixture;
using testsupport::tickedEngines;

namespace {

// Reads the stored placement in twips rather than the pixel height, so values such as 1335 and
// 5595 are compared exactly.
float panelHeight()
{
    return twips::placement(frmMain::instance().Picture1).Height;
}

// Renders the icon at the button's own icon size so it can be compared as an image with the sedown
// and seup pixmaps.
QImage face(const QPushButton *button)
{
    return button->icon().pixmap(button->iconSize()).toImage();
}

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Creation order lets tests index windows by the order in which the engines opened them.
QList<QMdiSubWindow *> resultWindows()
{
    return frmMain::instance().mdiArea->subWindowList(QMdiArea::CreationOrder);
}

class Toolbar : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        for (int n = 1; n <= 50; ++n) {
            Module1::EngineNames.Add(QString("Engine %1").arg(n));
            Module1::EngineUrls.Add(QString());
        }
        // Defaults are stored as strings, from "21" for v = 1 up to "45" for v = 25.
        for (int v = 1; v <= 25; ++v)
            Module1::DefaultEngines.Add(QString::number(v + 20));
        main().show();
    }

    frmMain &main() { return frmMain::instance(); }

    void tick(const std::vector<int> &engines)
    {
        main().checknone();
        for (int n : engines)
            main().Check(n)->setChecked(true);
    }
};

} // namespace

TEST_F(Toolbar, EnginesButtonShowsAndHidesTheFramesBySe)
{
    frmMain &form = main();
    const QImage down = form.sedown->pixmap().toImage();
    const QImage up = form.seup->pixmap().toImage();
    ASSERT_NE(down, up);

    EXPECT_FLOAT_EQ(panelHeight(), 1335);
    EXPECT_EQ(face(form.Command7), down);
    // The first click grows the panel from 1335 to 5595 twips, sets se to -1 and switches the face
    // to the up image. The second click reverses all three.
    click(form.Command7);
    EXPECT_FLOAT_EQ(panelHeight(), 5595);
    EXPECT_EQ(form.se, -1);
    EXPECT_EQ(face(form.Command7), up);
    // Visibility is judged relative to the panel. The bottom check requires Command13 to fit
    // inside the grown panel.
    EXPECT_TRUE(form.Command13->isVisibleTo(form.Picture1));
    EXPECT_LE(form.Command13->geometry().bottom(), form.Picture1->height());
    click(form.Command7);
    EXPECT_FLOAT_EQ(panelHeight(), 1335);
    EXPECT_EQ(form.se, 0);
    EXPECT_EQ(face(form.Command7), down);
}

// A search shrinks the panel to 435 twips. New then restores 5625 if the frames were open or 1335
// if they were closed, and keeps the button face. Note that 5625 differs from the 5595 given by
// Command7.
TEST_F(Toolbar, NewRestoresThePanelBySe)
{
    const struct {
        const char *name;
        bool framesShown;
        float afterNew;
    } cases[] = {{"frames shown", true, 5625}, {"frames hidden", false, 1335}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clicks Command7 only when se disagrees with the case, since se == -1 marks the frames as
        // shown.
        if ((main().se == -1) != c.framesShown)
            click(main().Command7);
        const QImage faceBefore = face(main().Command7);
        tick({1});
        click(main().Command8);
        EXPECT_FLOAT_EQ(panelHeight(), 435);
        EXPECT_GE(main().txtSearch->y(), main().Picture1->height()) << "the query row is cut off";

        click(main().Command1);

        EXPECT_FLOAT_EQ(panelHeight(), c.afterNew);
        EXPECT_EQ(face(main().Command7), faceBefore);
    }
}

TEST_F(Toolbar, NewClosesTheRestNewestFirstAndResetsTheCount)
{
    tick({1, 2, 3, 4, 5});
    click(main().Command8);
    QList<QMdiSubWindow *> windows = resultWindows();
    ASSERT_EQ(windows.size(), 5);
    // Deleting windows 1 and 3 leaves engines 1, 3 and 5, so the recorded closing order shows that
    // New closes the newest first.
    delete windows[1];
    delete windows[3];
    std::vector<QString> closed;
    for (QMdiSubWindow *window : resultWindows()) {
        const QString title = window->windowTitle();
        // The title is captured by value because the window is already being destroyed when the
        // signal fires.
        QObject::connect(window, &QObject::destroyed, [&closed, title] { closed.push_back(title); });
    }
    main().txtSearch->setText("kept");
    // The query text, this count, the ticks and se are values New must leave unchanged.
    Module1::BlockedPopupCount = 9;
    click(main().Command7);

    click(main().Command1);
    // Flushes deferred deletes so windows closed through deleteLater are destroyed before the
    // order is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(resultWindows().isEmpty());
    EXPECT_EQ(closed, (std::vector<QString>{"Engine 5", "Engine 3", "Engine 1"}));
    EXPECT_EQ(Module1::OpenWindowCount, 0);
    EXPECT_EQ(main().txtSearch->text(), "kept");
    EXPECT_EQ(tickedEngines(), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(main().se, -1);
    EXPECT_EQ(Module1::BlockedPopupCount, 9);
}

TEST_F(Toolbar, AfterNewTheLimitedEnginesOpenAgain)
{
    // With the count at 25, searching engines 30 and 31 opens nothing. New resets the count, so
    // the same search then opens both.
    Module1::OpenWindowCount = 25;
    tick({30, 31});
    click(main().Command8);
    EXPECT_TRUE(resultWindows().isEmpty());

    click(main().Command1);
    click(main().Command8);

    EXPECT_EQ(resultWindows().size(), 2);
    EXPECT_EQ(Module1::OpenWindowCount, 2);
}

TEST_F(Toolbar, PresetsLeaveExactlyTheirOwnTicks)
{
    const struct {
        const char *name;
        QPushButton *frmMain::*button;
        std::set<int> ticked;
    } cases[] = {
        {"Default 25", &frmMain::Command10, {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                                             34, 35, 36, 37, 38, 39}},
        {"All Shopping", &frmMain::Command12, {40, 41, 42, 43, 44, 45, 46, 47}},
        {"All MP3", &frmMain::Command13, {48, 49, 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The starting ticks lie both inside (39, 40, 44, 50) and outside (1, 2) the presets, so a
        // preset that only adds ticks would leave extras.
        tick({1, 2, 39, 40, 44, 50});
        const float height = panelHeight();
        const int16_t se = main().se;
        // A preset must not change the window count, the panel height or se.
        Module1::OpenWindowCount = 3;

        click(main().*c.button);

        EXPECT_EQ(tickedEngines(), c.ticked);
        EXPECT_FLOAT_EQ(panelHeight(), height);
        EXPECT_EQ(main().se, se);
        EXPECT_EQ(Module1::OpenWindowCount, 3);
    }
}

TEST_F(Toolbar, BrowserButtonsWithoutAResultWindowDoNothing)
{
    // With no result window open, none of these may open a window or leave a modal box up.
    for (QPushButton *button : {main().Command2, main().Command3, main().Command4,
                                main().Command5, main().Command11})
        click(button);
    EXPECT_TRUE(resultWindows().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Toolbar, BackActsOnTheActiveResultWindowOnly)
{
    testsupport::HttpServer pages;
    pages.serve("/first", "<html><body>first</body></html>");
    pages.serve("/second", "<html><body>second</body></html>");
    tick({1, 2});
    click(main().Command8);
    const QList<QMdiSubWindow *> windows = resultWindows();
    ASSERT_EQ(windows.size(), 2);
    // Each browser loads /first and then /second, waiting for each load, so both have a page to go
    // back to.
    for (QMdiSubWindow *window : windows) {
        platform::WebBrowser *browser = frmResult::of(window)->WebBrowser1;
        for (const char *page : {"/first", "/second"}) {
            QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
            browser->Navigate(pages.url(page));
            ASSERT_TRUE(loaded.wait(20000));
        }
    }
    main().mdiArea->setActiveSubWindow(windows[1]);

    click(main().Command2);

    platform::WebBrowser *active = frmResult::of(windows[1])->WebBrowser1;
    platform::WebBrowser *other = frmResult::of(windows[0])->WebBrowser1;
    // Waits up to 20 s for the active browser, then allows 300 ms more before checking that the
    // other one stayed on /second.
    testsupport::waitFor([&] { return active->url().path() == QString("/first"); }, 20000);
    EXPECT_EQ(active->url().path(), QString("/first"));
    QTest::qWait(300);
    EXPECT_EQ(other->url().path(), "/second");
}

TEST_F(Toolbar, AboutButtonsOpenTheirBoxesModally)
{
    const struct {
        const char *name;
        QPushButton *frmMain::*button;
        bool (*loaded)();
    } cases[] = {
        {"About", &frmMain::Command6, &frmAbout::isLoaded},
        {"Flickguard", &frmMain::Command9, &frmAboutFG::isLoaded},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString modal;
        // The click blocks while the modal box runs its own event loop, so a timer started
        // beforehand is what sees the box and closes it.
        QTimer::singleShot(100, &main(), [&modal] {
            QWidget *box = QApplication::activeModalWidget();
            modal = box ? box->windowTitle() : QString();
            if (box)
                box->close();
        });

        click(main().*c.button);

        EXPECT_FALSE(modal.isEmpty()) << "the box was modal while the click ran";
        // After closing, the form must be unloaded, not just hidden.
        EXPECT_FALSE(c.loaded());
    }
}
