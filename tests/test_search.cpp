/*
 * Tests how a search address is built from the query box, and how RunSearch opens one result
 * window per ticked engine. The engine lists Module1::EngineNames and EngineUrls are filled in
 * each test, either by nameEngines or by the engine list served before startUp. The opened engines
 * are read back from the titles of the main window's sub-windows, in creation order. A search also
 * changes the shared Module1::OpenWindowCount, which governs the window limit, along with the main
 * window's panel and tiling, so several tests check those too.
 */
#include "support/EngineList.h"
#include "support/OnScreen.h"
#include "support/ProgramFixture.h"
#include "support/Wait.h"

#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <future>
#include <iostream>
#include <vector>

using testsupport::ProgramFixture;

namespace {

// Fifty engines whose titles end in their number, which openedEngines reads back. Their templates
// are empty, and an empty template builds an empty address.
void nameEngines()
{
    for (int n = 1; n <= 50; ++n) {
        Module1::EngineNames.Add(QString("Engine %1").arg(n));
        Module1::EngineUrls.Add(QString());
    }
}

QList<QMdiSubWindow *> resultWindows()
{
    return frmMain::instance().mdiArea->subWindowList(QMdiArea::CreationOrder);
}

std::vector<int> openedEngines()
{
    std::vector<int> engines;
    // The title after its first space is taken as the engine number; text that is not a number
    // gives 0.
    for (QMdiSubWindow *window : resultWindows())
        engines.push_back(window->windowTitle().section(' ', 1).toInt());
    return engines;
}

// Inclusive at both ends: range(1, 3) is 1, 2, 3, and first > last gives an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

using SearchUrl = ProgramFixture;

TEST_F(SearchUrl, PutsTheEncodedQueryInPlaceOfEachPlaceholder)
{
    // Each case puts a single template at engine 1. WRENFOLD25 takes the query with spaces as +,
    // and WRENFOLD125 takes it with spaces as %20. Both percent-encode reserved and non-ASCII
    // bytes, for example c++ becomes c%2B%2B and # becomes %23. Every occurrence is replaced, only
    // upper-case placeholders match, and inserted text is never scanned again, as the WRENFOLD25 x
    // case shows.
    const struct {
        const char *query;
        const char *pattern;
        const char *url;
    } cases[] = {
        {"red car", "/search?q=WRENFOLD25&exact=WRENFOLD125", "/search?q=red+car&exact=red%20car"},
        {"c++", "?q=WRENFOLD25", "?q=c%2B%2B"},
        {"AT&T", "?q=WRENFOLD25", "?q=AT%26T"},
        {"50%", "?q=WRENFOLD125", "?q=50%25"},
        {"#1", "?q=WRENFOLD25", "?q=%231"},
        {"M\xc3\xbcller", "?q=WRENFOLD25", "?q=M%C3%BCller"},
        {" a b ", "?p=WRENFOLD25&t=WRENFOLD125", "?p=+a+b+&t=%20a%20b%20"},
        {"x", "?q=wrenfold25&r=Wrenfold125", "?q=wrenfold25&r=Wrenfold125"},
        {"x y", "?a=WRENFOLD25&b=WRENFOLD25", "?a=x+y&b=x+y"},
        {"x", "http://engine.test/", "http://engine.test/"},
        {"WRENFOLD25 x", "?a=WRENFOLD125", "?a=WRENFOLD25%20x"},
        {"", "?q=WRENFOLD25&r=WRENFOLD125", "?q=&r="},
        {"x", "", ""},
    };
    frmMain &main = frmMain::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        // The list is reset each case so index 1 is always that case's template.
        Module1::EngineUrls = {};
        Module1::EngineUrls.Add(QString::fromUtf8(c.pattern));
        main.txtSearch->setText(QString::fromUtf8(c.query));
        EXPECT_EQ(Module1::BuildSearchUrl(1).toStdString(), c.url);
    }
}

TEST_F(SearchUrl, IsEmptyForAnEngineWithoutTemplate)
{
    frmMain::instance().txtSearch->setText("x");
    // Engine 7 has no template in the empty list, and the result is an empty address rather than a
    // failure.
    EXPECT_EQ(Module1::BuildSearchUrl(7), "");
}

using RunSearch = ProgramFixture;

TEST_F(RunSearch, OpensOneWindowPerTickedEngineWithinTheLimit)
{
    // Engines 1 to 25 open whatever the count. Past 25, a window opens only while OpenWindowCount
    // is below 25, and each opened window adds 1. With a count of 20 and engines 26 to 35 ticked,
    // 26 to 30 take the count to 25 and the rest stay closed. With a count of 25, engine 3 opens
    // (count 26) and engine 30 does not.
    const struct {
        const char *name;
        int16_t countBefore;
        std::vector<int> ticked;
        std::vector<int> opened;
        int16_t countAfter;
    } cases[] = {
        {"all fifty from 0", 0, range(1, 50), range(1, 25), 25},
        {"only 26 to 50", 0, range(26, 50), range(26, 50), 25},
        {"count 20, 26 to 35", 20, range(26, 35), range(26, 30), 25},
        {"count 25, 3 and 30", 25, {3, 30}, {3}, 26},
        {"count 25, only up to 25", 25, {1, 10, 25}, {1, 10, 25}, 28},
        {"none ticked", 7, {}, {}, 7},
    };
    nameEngines();
    frmMain &main = frmMain::instance();
    main.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with Command1_Click and checknone, and the expected lists compare every
        // sub-window, so nothing from the previous case may remain.
        main.Command1_Click();
        main.checknone();
        for (int n : c.ticked)
            main.Check(n)->setChecked(true);
        Module1::OpenWindowCount = c.countBefore;

        Module1::RunSearch();

        EXPECT_EQ(openedEngines(), c.opened);
        EXPECT_EQ(Module1::OpenWindowCount, c.countAfter);
        // After every search, even with nothing ticked, the panel Picture1 stands at 435 twips.
        EXPECT_FLOAT_EQ(twips::placement(main.Picture1).Height, 435);
    }
}

TEST_F(RunSearch, PassesOverAGreyedBox)
{
    nameEngines();
    frmMain &main = frmMain::instance();
    main.checknone();
    main.Check(5)->setTristate(true);
    // A greyed box does not count as ticked for the search, so only engine 6 opens.
    main.Check(5)->setCheckState(Qt::PartiallyChecked);
    main.Check(6)->setChecked(true);

    Module1::RunSearch();

    EXPECT_EQ(openedEngines(), std::vector<int>{6});
}

TEST_F(RunSearch, CountsAtTheLargestValueStillOpen)
{
    nameEngines();
    frmMain &main = frmMain::instance();
    main.checknone();
    main.Check(2)->setChecked(true);
    // The int16 maximum: the window still opens, and the count stays at 32767 instead of wrapping.
    Module1::OpenWindowCount = 32767;

    Module1::RunSearch();

    EXPECT_EQ(openedEngines(), std::vector<int>{2});
    EXPECT_EQ(Module1::OpenWindowCount, 32767);
}

// Tiling happens after engine 25 and not again when engine 27 ends the walk: engine 26's
// window keeps the size it opened with while the others share the area.
TEST_F(RunSearch, DoesNotTileAgainAfterAWalkEndsAtTheLimit)
{
    nameEngines();
    frmMain &main = frmMain::instance();
    main.show();
    main.checknone();
    for (int n : range(1, 24))
        main.Check(n)->setChecked(true);
    // Engine 25 is left unticked, so 24 windows exist when the tiling happens; engine 26 makes the
    // 25th window and engine 27 ends the walk.
    main.Check(26)->setChecked(true);
    main.Check(27)->setChecked(true);

    Module1::RunSearch();

    const QList<QMdiSubWindow *> windows = resultWindows();
    ASSERT_EQ(openedEngines().size(), 25u);
    const QSize area = main.mdiArea->viewport()->size();
    // 24 windows tiled: 4 rows of 6 columns
    for (int i = 0; i < 24; ++i) {
        // The tiled size is the viewport split into 6 columns and 4 rows, within a pixel for
        // rounding.
        EXPECT_NEAR(windows[i]->width(), area.width() / 6, 1) << i;
        EXPECT_NEAR(windows[i]->height(), area.height() / 4, 1) << i;
    }
    // The 25th window keeps the 4530 by 3960 twips a result window opens with.
    EXPECT_EQ(windows[24]->size(), QSize(twips::toPixels(4530), twips::toPixels(3960)));
}

// The panel shrinks first, so the tiling shares out the whole area below the toolbar row.
TEST_F(RunSearch, TilesOverTheAreaTheCollapsedPanelLeaves)
{
    nameEngines();
    frmMain &main = frmMain::instance();
    main.show();
    main.Command7_Click();
    main.checknone();
    for (int n : {1, 2, 3, 4})
        main.Check(n)->setChecked(true);

    Module1::RunSearch();
    // Lets the layout settle, so the area's position and size reflect the panel's new height.
    QCoreApplication::processEvents();

    const QSize area = main.mdiArea->viewport()->size();
    // The area starts right below the panel, and the four windows share it as a 2 by 2 grid.
    EXPECT_EQ(main.mdiArea->y(), main.Picture1->height());
    for (QMdiSubWindow *window : resultWindows()) {
        EXPECT_NEAR(window->height(), area.height() / 2, 1);
        EXPECT_NEAR(window->width(), area.width() / 2, 1);
    }
}

TEST_F(RunSearch, ReachesEachEngineWithTheQueryFromTheQueryBox)
{
    testsupport::HttpServer engines;
    // Answers /e followed by digits with a small page and records each request, which the loop at
    // the end looks for.
    engines.handle(R"(/e\d+)", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<html><body>results</body></html>", "text/html");
    });
    // Three engines whose templates are /e1 to /e3 on this server with both placeholders, handed
    // to the program when it starts.
    serveList(testsupport::engineList(
        3,
        testsupport::numberedTemplates(1, 3, engines.url("/e").toStdString(),
                                       "?q=WRENFOLD25&exact=WRENFOLD125"),
        testsupport::engineNumbers(1, 3)));
    ASSERT_TRUE(startUp());
    frmMain &main = frmMain::instance();

    main.activateWindow();
    main.txtSearch->setFocus();
    // Typed key by key and sent with Return, so the query box and its Return handling are what
    // start the search.
    QTest::keyClicks(main.txtSearch, "red car & co");
    QTest::keyClick(main.txtSearch, Qt::Key_Return);

    EXPECT_EQ(openedEngines(), (std::vector<int>{1, 2, 3}));
    for (QMdiSubWindow *window : resultWindows()) {
        EXPECT_TRUE(testsupport::onScreen(window));
        // Three windows tile side by side, each a third of the viewport wide.
        EXPECT_NEAR(window->width(), main.mdiArea->viewport()->width() / 3, 1);
    }
    for (int n = 1; n <= 3; ++n) {
        // Each placeholder encodes the query its own way: red+car+%26+co for the first and
        // red%20car%20%26%20co for the second.
        const std::string target =
            "/e" + std::to_string(n) + "?q=red+car+%26+co&exact=red%20car%20%26%20co";
        EXPECT_TRUE(testsupport::waitFor([&] { return engines.received(target); }, 20000));
    }
}

// The pages are held back until the click has returned: the search cannot have waited.
TEST_F(RunSearch, StartsTwentyFiveNavigationsWithoutWaitingForAPage)
{
    // Each handler blocks until released, for at most 20 s, so no engine page can arrive while the
    // click is still running.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    testsupport::HttpServer engines;
    // The shared future is copied into the handler, so every server thread can wait on the same
    // release.
    engines.handle(R"(/held\d+)", [released](const httplib::Request &, httplib::Response &response) {
        released.wait_for(std::chrono::seconds(20));
        response.set_content("<html><body>late</body></html>", "text/html");
    });
    for (int n = 1; n <= 50; ++n) {
        Module1::EngineNames.Add(QString("Engine %1").arg(n));
        Module1::EngineUrls.Add(engines.url("/held") + QString::number(n) + "?q=WRENFOLD25");
    }
    frmMain &main = frmMain::instance();
    main.show();
    main.checknone();
    for (int n = 1; n <= 25; ++n)
        main.Check(n)->setChecked(true);
    main.txtSearch->setText("q");

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(main.Command8, Qt::LeftButton);
    // Read as soon as the click returns, and only then are the pages released; a click that waited
    // for a page would sit out the 20 s hold.
    const qint64 elapsed = clock.elapsed();
    release.set_value();

    std::cout << "[ measure  ] a search of 25 engines returned after " << elapsed << " ms\n";
    EXPECT_EQ(openedEngines().size(), 25u);
    // Gives all 25 held requests time to arrive; the check that follows reports the count if the
    // wait ran out.
    testsupport::waitFor([&] { return engines.requests().size() == size_t(25); }, 20000);
    EXPECT_EQ(engines.requests().size(), size_t(25));
}
