/*
 * Runs one full session against two local servers. The list server gives engines 40 to 47
 * templates on a second server whose pages call window.open, with defaults that tick engine 1. The
 * test starts the program, switches to Command12's preset and searches. It expects eight windows,
 * eight blocked popups and no /popup request. It then goes back in one window, presses New, and
 * searches again with the kept query, so the flickguard count reaches sixteen.
 */
#include "support/EngineList.h"
#include "support/ProgramFixture.h"
#include "support/Wait.h"

#include "browser/Module1.h"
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
#include <QTest>

#include <algorithm>

using testsupport::ProgramFixture;

namespace {

// Every shop page tries to open /popup from a script. The flickguard count together with zero
// /popup requests shows each attempt was stopped.
const char *const ResultPage = R"(<html><body>
<script>window.open('/popup');</script>
</body></html>)";

size_t requestsFor(const testsupport::HttpServer &server, const std::string &prefix)
{
    const std::vector<std::string> all = server.requests();
    // rfind(prefix, 0) == 0 is a starts-with test, so each target beginning with prefix counts
    // once.
    return std::count_if(all.begin(), all.end(), [&](const std::string &target) {
        return target.rfind(prefix, 0) == 0;
    });
}

} // namespace

using WholeRoad = ProgramFixture;

TEST_F(WholeRoad, SearchBlockBackNewAndSearchAgain)
{
    testsupport::HttpServer engines;
    // The pattern serves the same page for /shop40 through /shop47.
    engines.handle(R"(/shop\d+)", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(ResultPage, "text/html");
    });
    engines.serve("/next", "<html><body>next page</body></html>");
    const std::string shops = engines.url("/shop").toStdString();
    serveList(testsupport::engineList(
        50, testsupport::numberedTemplates(40, 47, shops, "?q=WRENFOLD25"),
        testsupport::engineNumbers(1, 3)));

    ASSERT_TRUE(startUp());
    frmMain &main = frmMain::instance();
    main.activateWindow();
    EXPECT_TRUE(main.Check(1)->isChecked());

    QTest::mouseClick(main.Command7, Qt::LeftButton);
    QTest::mouseClick(main.Command12, Qt::LeftButton);
    EXPECT_FLOAT_EQ(twips::placement(main.Picture1).Height, 5595);
    EXPECT_FALSE(main.Check(1)->isChecked());

    main.txtSearch->setFocus();
    QTest::keyClicks(main.txtSearch, "red car");
    // Pressing Return in the query box runs the search, and each shop must receive the query as
    // q=red+car.
    QTest::keyClick(main.txtSearch, Qt::Key_Return);

    QList<QMdiSubWindow *> windows = main.mdiArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 8);
    EXPECT_EQ(windows.front()->windowTitle(), "Engine 40");
    EXPECT_FLOAT_EQ(twips::placement(main.Picture1).Height, 435);
    for (int n = 40; n <= 47; ++n)
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return engines.received("/shop" + std::to_string(n) + "?q=red+car"); }));
    // Popups are blocked while the pages load, so the label is polled before being checked.
    testsupport::waitFor([&] { return main.lblFlickguard->text() == QString("Flickguarded: 8"); });
    EXPECT_EQ(main.lblFlickguard->text(), QString("Flickguarded: 8"));
    EXPECT_EQ(requestsFor(engines, "/popup"), 0u);

    main.mdiArea->setActiveSubWindow(windows[2]);
    platform::WebBrowser *active = frmResult::of(windows[2])->WebBrowser1;
    // a page that only a script left is skipped by Back, so the next page comes from the browser
    active->Navigate(engines.url("/next"));
    testsupport::waitFor([&] { return active->url().path() == QString("/next"); });
    EXPECT_EQ(active->url().path(), QString("/next"));
    QTest::mouseClick(main.Command2, Qt::LeftButton);
    testsupport::waitFor([&] { return active->url().path() == QString("/shop42"); });
    EXPECT_EQ(active->url().path(), QString("/shop42"));

    // New closes all eight windows and, since the frames were open, sets the panel to 5625 twips.
    QTest::mouseClick(main.Command1, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitFor([&] { return main.mdiArea->subWindowList().isEmpty(); }, 5000));
    EXPECT_EQ(Module1::OpenWindowCount, 0);
    EXPECT_FLOAT_EQ(twips::placement(main.Picture1).Height, 5625);

    main.txtSearch->setFocus();
    // New kept the query, so Return alone repeats the search and the count rises from 8 to 16.
    QTest::keyClick(main.txtSearch, Qt::Key_Return);
    EXPECT_EQ(main.mdiArea->subWindowList().size(), 8);
    EXPECT_EQ(Module1::OpenWindowCount, 8);
    testsupport::waitFor([&] { return main.lblFlickguard->text() == QString("Flickguarded: 16"); });
    EXPECT_EQ(main.lblFlickguard->text(), QString("Flickguarded: 16"));
}
