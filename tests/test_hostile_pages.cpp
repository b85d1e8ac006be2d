#include "support/EngineList.h"
#include "support/ProgramFixture.h"

#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <unistd.h>

using testsupport::ProgramFixture;

namespace {

constexpr int LoadTimeout = 20000;
constexpr int StormWindows = 25;
constexpr int OpensPerWindow = 10000;
constexpr int16_t CountBeforeTheStorm = 30000;
constexpr int StormTimeout = 240000;
constexpr int StormWatchMs = 10000;

const std::string StormPage = "<html><body><script>"
                              "for (let i = 0; i < " + std::to_string(OpensPerWindow) + "; ++i)"
                              "  window.open('/popup');"
                              "</script></body></html>";
const char *const PlainPage = "<html><head><title>plain</title></head><body>A page.</body></html>";

// An engine list whose first engines lead to the given addresses, ticked by default.
std::string engineList(const std::vector<QString> &urls)
{
    const int count = static_cast<int>(urls.size());
    std::map<int, std::string> templates;
    for (int n = 1; n <= count; ++n)
        templates[n] = urls[n - 1].toStdString();
    return testsupport::engineList(count, templates, testsupport::engineNumbers(1, count));
}

// Waits in an event loop of its own: QTest::qWaitFor sleeps between its rounds of events,
// which slows the web engine's traffic between its threads some forty times.
template <typename Predicate>
bool waitUntil(Predicate done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(10);
    if (!done())
        loop.exec();
    return done();
}

std::vector<frmResult *> resultWindows()
{
    std::vector<frmResult *> forms;
    for (QMdiSubWindow *window : frmMain::instance().mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (frmResult *form = frmResult::of(window))
            forms.push_back(form);
    }
    return forms;
}

// Every window on screen but the main window: a pop-up that got through would be one.
std::vector<QWidget *> otherWindows()
{
    std::vector<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != &frmMain::instance())
            windows.push_back(window);
    }
    return windows;
}

bool allLoaded(const std::vector<frmResult *> &forms, const QString &titlePrefix)
{
    for (const frmResult *form : forms) {
        if (!form->WebBrowser1->title().startsWith(titlePrefix))
            return false;
    }
    return true;
}

bool reloaded(frmResult *form, QPushButton *button)
{
    QSignalSpy finished(form->WebBrowser1, &QWebEngineView::loadFinished);
    frmMain::instance().mdiArea->setActiveSubWindow(form->childWindow());
    QTest::mouseClick(button, Qt::LeftButton);
    return waitUntil([&] { return !finished.isEmpty(); }, LoadTimeout)
        && finished.first().first().toBool();
}

// The program's resident memory, the web engine's browser side included.
long residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = status.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLong() * ::sysconf(_SC_PAGESIZE) / (1024 * 1024) : -1;
}

// The longest time the event loop went without running a timer, from the watch's start on.
class LoopWatch : public QObject {
public:
    LoopWatch()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            longestGapMs = std::max(longestGapMs, sinceLast.restart());
        });
        sinceLast.start();
        timer.start(10);
    }
    qint64 longestGapMs = 0;

private:
    QTimer timer;
    QElapsedTimer sinceLast;
};

// The main window up with engines that lead to pages of the fixture's server.
class HostilePages : public ProgramFixture {
protected:
    void startWith(const std::vector<QString> &urls)
    {
        serveList(engineList(urls));
        ASSERT_TRUE(startUp());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frmMain::instance()));
    }

    void search(const QString &query)
    {
        frmMain &main = frmMain::instance();
        main.txtSearch->setText(query);
        QTest::mouseClick(main.Command8, Qt::LeftButton);
    }

    void TearDown() override
    {
        *releaseHeldPages = true;
        ProgramFixture::TearDown();
    }

    // A page whose response never ends until the test is over: its title, padded so that
    // the browser starts parsing, then a blank now and then, which also tells the server
    // when the browser has gone. No content type: the server would compress a text type,
    // and its compressor would hold everything back; the browser sniffs the HTML.
    void serveHeldPage()
    {
        server.handle("/held", [release = releaseHeldPages](const httplib::Request &, httplib::Response &response) {
            response.set_chunked_content_provider("", [release](size_t offset, httplib::DataSink &sink) {
                static const std::string start = "<html><head><title>held</title></head><body>Loading"
                    + std::string(4096, ' ');
                if (offset == 0)
                    return sink.write(start.data(), start.size());
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return !*release && sink.write(" ", 1);
            });
        });
    }

    // shared with the server's threads, which the base class stops after this class is gone
    std::shared_ptr<std::atomic<bool>> releaseHeldPages = std::make_shared<std::atomic<bool>>(false);
};

} // namespace

// Each refused window costs the web engine milliseconds of its main thread: the 250,000
// that the pages ask for would take the better part of an hour, the 32,767 that saturate the
// count from zero several minutes. So the count starts near the top, the storm saturates it
// within seconds and goes on while the test watches, and New closes the windows mid-storm.
TEST_F(HostilePages, PopUpStormKeepsTheMainWindowResponsiveOpensNothingAndSaturatesTheCount)
{
    server.serve("/storm", StormPage);
    server.serve("/popup", PlainPage);
    startWith(std::vector<QString>(StormWindows, server.url("/storm?q=WRENFOLD25")));
    frmMain &main = frmMain::instance();
    ASSERT_TRUE(main.chkFlickguard->isChecked());
    Module1::BlockedPopupCount = CountBeforeTheStorm;

    LoopWatch watch;
    QElapsedTimer clock;
    clock.start();
    search("storm");
    ASSERT_EQ(resultWindows().size(), size_t(StormWindows));
    const bool saturated = waitUntil([] { return Module1::BlockedPopupCount == 32767; }, StormTimeout);
    const qint64 saturatedAfter = clock.elapsed();
    const bool leftTheTop = waitUntil([] { return Module1::BlockedPopupCount != 32767; }, StormWatchMs);
    std::cout << "[ storm    ] " << StormWindows << " windows x " << OpensPerWindow
              << " window.open: count from " << CountBeforeTheStorm << " to 32767 in "
              << saturatedAfter << " ms, then " << StormWatchMs << " ms more of the storm; "
              << "longest wait of the event loop " << watch.longestGapMs << " ms; "
              << residentMegabytes() << " MB resident" << std::endl;

    ASSERT_TRUE(saturated);
    EXPECT_FALSE(leftTheTop) << Module1::BlockedPopupCount;
    EXPECT_LT(watch.longestGapMs, 2000);
    EXPECT_EQ(main.lblFlickguard->text(), "Flickguarded: 32767");
    EXPECT_TRUE(otherWindows().empty());
    EXPECT_EQ(resultWindows().size(), size_t(StormWindows));
    EXPECT_FALSE(server.received("/popup"));

    clock.restart();
    QTest::mouseClick(main.Command1, Qt::LeftButton);
    const qint64 newTook = clock.elapsed();
    waitUntil([] { return false; }, 1000);
    std::cout << "[ storm    ] New in the storm took " << newTook << " ms" << std::endl;
    EXPECT_TRUE(resultWindows().empty());
    EXPECT_LT(newTook, 2000);
    EXPECT_TRUE(otherWindows().empty());
    EXPECT_EQ(Module1::BlockedPopupCount, 32767);
}

TEST_F(HostilePages, KilledRendererLeavesItsWindowOpenAndTheOthersAndTheToolbarWorking)
{
    server.serve("/plain", PlainPage);
    startWith({server.url("/plain?e=1"), server.url("/plain?e=2"), server.url("/plain?e=3")});
    search("renderer");
    const std::vector<frmResult *> forms = resultWindows();
    ASSERT_EQ(forms.size(), 3u);
    ASSERT_TRUE(waitUntil([&] { return allLoaded(forms, "plain"); }, LoadTimeout));
    std::set<qint64> pids;
    for (const frmResult *form : forms)
        pids.insert(form->WebBrowser1->page()->renderProcessPid());
    ASSERT_EQ(pids.size(), forms.size()) << "the windows share a renderer process";
    frmResult *victim = forms[1];
    QSignalSpy terminated(victim->WebBrowser1->page(), &QWebEnginePage::renderProcessTerminated);

    ASSERT_EQ(::kill(pid_t(victim->WebBrowser1->page()->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return !terminated.isEmpty(); }, LoadTimeout));

    EXPECT_EQ(resultWindows(), forms);
    EXPECT_TRUE(victim->childWindow()->isVisible());
    frmMain &main = frmMain::instance();
    EXPECT_TRUE(reloaded(forms[0], main.Command4)) << "Refresh in another window";
    EXPECT_TRUE(reloaded(forms[2], main.Command4)) << "Refresh in another window";
    EXPECT_TRUE(reloaded(victim, main.Command4)) << "Refresh in the window that lost its page";
    EXPECT_EQ(victim->WebBrowser1->title(), "plain");
    QTest::mouseClick(main.Command1, Qt::LeftButton);
    EXPECT_TRUE(resultWindows().empty());
    search("again");
    EXPECT_TRUE(waitUntil([] { return allLoaded(resultWindows(), "plain"); }, LoadTimeout));
}

TEST_F(HostilePages, PageThatNeverFinishesHoldsUpNeitherNewNorClosingAWindow)
{
    serveHeldPage();
    startWith({server.url("/held?e=1"), server.url("/held?e=2"), server.url("/held?e=3")});
    const struct {
        const char *name;
        std::function<void()> close;
    } cases[] = {
        {"New", [] { QTest::mouseClick(frmMain::instance().Command1, Qt::LeftButton); }},
        {"closing each window", [] {
             for (frmResult *form : resultWindows())
                 form->childWindow()->close();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        search("held");
        const std::vector<frmResult *> forms = resultWindows();
        ASSERT_EQ(forms.size(), 3u);
        std::vector<QPointer<platform::WebBrowser>> browsers;
        std::vector<std::unique_ptr<QSignalSpy>> finished;
        for (const frmResult *form : forms) {
            browsers.emplace_back(form->WebBrowser1);
            finished.push_back(std::make_unique<QSignalSpy>(form->WebBrowser1, &QWebEngineView::loadFinished));
        }
        ASSERT_TRUE(waitUntil([&] { return allLoaded(forms, "held"); }, LoadTimeout));
        for (const auto &spy : finished)
            ASSERT_TRUE(spy->isEmpty()) << "the held page finished loading";

        QElapsedTimer clock;
        clock.start();
        c.close();
        const bool released = waitUntil([&] {
            return std::all_of(browsers.begin(), browsers.end(), [](const auto &b) { return b.isNull(); });
        }, 5000);
        std::cout << "[ held     ] " << c.name << ": windows gone after " << clock.elapsed() << " ms"
                  << std::endl;
        EXPECT_TRUE(released);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_TRUE(resultWindows().empty());
    }
}

// The program as a process of its own: closing its main window while result pages are
// still loading ends it.
TEST_F(HostilePages, PageThatNeverFinishesDoesNotHoldUpClosingTheProgram)
{
    serveHeldPage();
    serveList(engineList({server.url("/held?e=1"), server.url("/held?e=2")}));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(BROWSER_DRIVER), {server.url(), folder.path(), QStringLiteral("held")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return program.canReadLine() || program.state() == QProcess::NotRunning; }, 60000));
    const QByteArray said = program.readLine().trimmed();
    ASSERT_EQ(said, "closing") << "the driver did not reach its closing point";
    QElapsedTimer clock;
    clock.start();
    const bool ended = program.waitForFinished(10000);
    std::cout << "[ held     ] closing the program: ended after " << clock.elapsed() << " ms"
              << std::endl;
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(server.received("/held?e=1"));
    EXPECT_TRUE(server.received("/held?e=2"));
}
