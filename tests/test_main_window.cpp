/*
 * Tests the main window's engine boxes, its tab order and search on Enter, and the splash screen's
 * Pause. Default-engine tests fill Module1::DefaultEngines, call SelectDefaultEngines and compare
 * the ticked boxes. Tab order is found by pressing Tab from Picture1 and recording each widget
 * that takes focus. The Pause tests swap platform::timeOfDay for a fake clock that advances 0.05 s
 * per reading. They restore platform::secondsSinceMidnight at the end.
 */
#include "support/ProgramFixture.h"

#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "browser/frmSplash.h"
#include "platform/Clock.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <set>
#include <vector>

using testsupport::ProgramFixture;
using testsupport::tickedEngines;

namespace {

// The object names of the engine boxes first to last, either way.
QStringList engineBoxes(int first, int last)
{
    QStringList names;
    // The step is +1 or -1 by the direction of the range, and the loop returns once n equals last.
    // For example, (44, 40) gives Check44 down to Check40, and (38, 39) gives Check38 and Check39.
    for (int n = first;; n += first <= last ? 1 : -1) {
        names << QString("Check%1").arg(n);
        if (n == last)
            return names;
    }
}

// Clears the list, then always adds exactly 25 entries, padding with empty strings; entries past
// the 25th are ignored.
void setDefaults(const std::vector<QString> &entries)
{
    Module1::DefaultEngines = {};
    for (int v = 0; v < 25; ++v)
        Module1::DefaultEngines.Add(v < int(entries.size()) ? entries[v] : QString());
}

} // namespace

using MainWindow = ProgramFixture;

// A box is ticked only when an entry's text equals its number exactly. A repeated 3 ticks one box,
// and 0, 41 and 50 tick nothing. In the last-engines row, 1 and 39 are ticked but 40 is not.
TEST_F(MainWindow, DefaultEnginesTickByTextEquality)
{
    const struct {
        const char *name;
        std::vector<QString> entries;
        std::set<int> ticked;
    } cases[] = {
        {"repeated entry", {"3", "12", "3"}, {3, 12}},
        {"shopping, audio and zero", {"41", "50", "0"}, {}},
        {"not plain decimal", {"07", "7 ", " 7", "+7", "7.0", "-7"}, {}},
        {"first and last normal engines", {"1", "39", "40"}, {1, 39}},
        {"all empty", {}, {}},
    };
    frmMain &main = frmMain::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears ticks before each row, since SelectDefaultEngines only adds them.
        main.checknone();
        setDefaults(c.entries);
        Module1::SelectDefaultEngines();
        EXPECT_EQ(tickedEngines(), c.ticked);
    }
}

// Boxes 45 and 3 are ticked beforehand; afterwards both stay ticked and only 5 is added.
TEST_F(MainWindow, SelectDefaultEnginesOnlyAddsTicks)
{
    frmMain &main = frmMain::instance();
    main.Check(45)->setChecked(true);
    main.Check(3)->setChecked(true);
    setDefaults({"3", "5"});

    Module1::SelectDefaultEngines();

    EXPECT_EQ(tickedEngines(), (std::set<int>{3, 5, 45}));
}

TEST_F(MainWindow, TabWalksThePanelInTheDesignedOrder)
{
    const QStringList expected =
        QStringList{"Picture1", "Command1", "Command6", "Command2", "Command3", "Command4", "Command5"}
        + engineBoxes(44, 40) + QStringList{"Command7", "Command8", "txtSearch"}
        + engineBoxes(1, 37) + QStringList{"Check45", "Check47", "Check48", "Check50", "Check49"}
        + QStringList{"Command10", "Command12", "Command13"} + engineBoxes(38, 39)
        + QStringList{"Check46", "chkFlickguard", "Command9", "Command11"};
    frmMain &main = frmMain::instance();
    main.show();
    main.activateWindow();
    // Key clicks go to the focus widget, which only follows Tab when the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.Picture1->setFocus();

    QStringList walked{QApplication::focusWidget()->objectName()};
    // Presses Tab one time fewer than the expected names, since the starting widget is recorded
    // first.
    while (walked.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(MainWindow, ChecknoneClearsOnlyTheEngineBoxes)
{
    frmMain &main = frmMain::instance();
    // Ticks every seventh box from 1: boxes 1, 8, 15, 22, 29, 36, 43 and 50.
    for (int n = 1; n <= 50; n += 7)
        main.Check(n)->setChecked(true);
    main.Check(1)->setText("Named");
    const int panelHeight = main.Picture1->height();

    main.checknone();

    EXPECT_TRUE(tickedEngines().empty());
    // checknone must leave the Flickguard box, the captions and the panel height as they were.
    EXPECT_TRUE(main.chkFlickguard->isChecked());
    EXPECT_EQ(main.Check(1)->text(), "Named");
    EXPECT_EQ(main.Picture1->height(), panelHeight);
}

TEST_F(MainWindow, EnterInTheQueryBoxOrOnAnEngineBoxSearches)
{
    frmMain &main = frmMain::instance();
    main.show();
    main.checknone();
    for (QWidget *focus : {static_cast<QWidget *>(main.txtSearch),
                           static_cast<QWidget *>(main.Check(1))}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        main.Command1_Click();
        main.activateWindow();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        // The collapsed panel is 435 twips high, converted to pixels for the comparison.
        EXPECT_EQ(main.Picture1->height(), twips::toPixels(435)) << "a search collapses the panel";
    }
}

// A pause starts from the clock rounded half to even and ends at the first reading that
// lies Duration past that start, or at midnight.
TEST(Pause, StartsFromTheRoundedSecondAndEndsDurationLater)
{
    // 100.5 rounds to 100 and 101.5 to 102, which shows the rounding is half to even rather than
    // half up.
    const struct {
        double begin;
        double start;
    } cases[] = {{100.4, 100}, {100.6, 101}, {100.5, 100}, {101.5, 102}};
    frmSplash splash;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.begin);
        std::vector<double> readings;
        platform::timeOfDay() = [&] {
            readings.push_back(c.begin + 0.05 * double(readings.size()));
            return readings.back();
        };
        splash.Pause(1);
        // At least three readings: the one that sets the start and two or more checks against it.
        ASSERT_GE(readings.size(), 3u);
        // The last reading must lie one second or more past the rounded start, and the one before
        // it less than one second past.
        EXPECT_GE(readings.back() - c.start, 1.0);
        EXPECT_LT(readings[readings.size() - 2] - c.start, 1.0);
    }
    // Puts the real clock back so later tests are not fed the fake readings.
    platform::timeOfDay() = platform::secondsSinceMidnight;
}

TEST(Pause, EndsWhenTheClockPassesMidnight)
{
    frmSplash splash;
    std::vector<double> readings;
    platform::timeOfDay() = [&] {
        const double reading = 86399.7 + 0.05 * double(readings.size());
        // Readings rise from 86399.7 by 0.05 and wrap to near zero once they reach 86400. The
        // start rounds to 86400, so the one-second end is never reached, and only the wrap can end
        // the pause.
        readings.push_back(reading >= 86400 ? reading - 86400 : reading);
        return readings.back();
    };
    splash.Pause(1);
    EXPECT_LT(readings.back(), 1.0);
    EXPECT_GT(readings[readings.size() - 2], 86399.0);
    platform::timeOfDay() = platform::secondsSinceMidnight;
}
