/*
 * Runs the real program inside the bench process and drives its main window with QTest clicks and
 * key presses. The constructor points the program at a temporary folder and at the engine sites'
 * child process before StartUp. search times one click on the search button and waits for every
 * result window's page. newSearch closes the windows and waits for their renderers to end. Memory
 * and processor time are summed over this process's tree with the site server's process left out.
 */
#include "ProgramDriver.h"

#include "Figures.h"
#include "ProcessTree.h"

#include "browser/Module1.h"
#include "browser/StartUp.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/Files.h"
#include "platform/WebBrowser.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

#include <iostream>

namespace bench {

namespace {

constexpr int LoadTimeoutMs = 30000;
constexpr int SettleMs = 500;

QList<QMdiSubWindow *> resultWindows(frmMain &main)
{
    return main.mdiArea->subWindowList(QMdiArea::CreationOrder);
}

// CLOCK_THREAD_CPUTIME_ID counts only the calling thread, which here is the GUI thread that
// handles the click.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 500,000 ns give 2000.5 ms.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long threadPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    // Minor and major faults are counted together.
    return usage.ru_minflt + usage.ru_majflt;
}

} // namespace

ProgramDriver::ProgramDriver()
{
    // These are set before StartUp, so the program starts with the temporary folder and the local
    // list server.
    platform::overrideProgramFolder(folder.path());
    Module1::ListServer() = sites.listServer();
    if (!StartUp())
        return;
    main = &frmMain::instance();
    // If the window is never exposed, main stays null: started() then reports failure and the
    // destructor has nothing to close.
    if (!QTest::qWaitForWindowExposed(main)) {
        main = nullptr;
        return;
    }
    main->activateWindow();
    main->txtSearch->setFocus();
    // The search box is focused first so that the typed keys reach it.
    QTest::keyClicks(main->txtSearch, QStringLiteral("wrenfold bench"));
}

ProgramDriver::~ProgramDriver()
{
    if (main)
        main->close();
}

SearchTimes ProgramDriver::search()
{
    SearchTimes times;
    const auto serving = static_cast<pid_t>(sites.pid());
    // These baselines are taken just before the click. The sites' server is left out of the
    // processor total.
    const double programCpu = treeCpuMs(getpid(), serving);
    const double threadCpu = threadCpuMs();
    const long faults = threadPageFaults();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(main->Command8, Qt::LeftButton);
    // mouseClick returns only after the click has been handled, so this is the time the event loop
    // was blocked.
    times.frozen = clock.nsecsElapsed() / 1e6;
    times.frozenCpu = threadCpuMs() - threadCpu;
    times.frozenFaults = static_cast<double>(threadPageFaults() - faults);

    // No page can have finished before control is back in the event loop.
    QEventLoop loop;
    // Connections are made after the click because the result windows exist only then. No
    // loadFinished can be delivered before loop.exec runs.
    QSet<platform::WebBrowser *> finished;
    const QList<QMdiSubWindow *> windows = resultWindows(*main);
    times.windows = static_cast<int>(windows.size());
    for (QMdiSubWindow *window : windows) {
        platform::WebBrowser *browser = frmResult::of(window)->WebBrowser1;
        QObject::connect(browser, &QWebEngineView::loadFinished, &loop, [&, browser](bool ok) {
            // A browser that reports twice counts once, so finished and failed stay per window.
            if (finished.contains(browser))
                return;
            finished.insert(browser);
            times.failed += ok ? 0 : 1;
            // When the last window reports, loaded and loadedCpu are taken and the loop quits
            // without waiting for the timeout.
            if (finished.size() == windows.size()) {
                times.loaded = clock.nsecsElapsed() / 1e6;
                times.loadedCpu = treeCpuMs(getpid(), serving) - programCpu;
                loop.quit();
            }
        });
    }
    // This zero-delay timer fires on the loop's first pass, after the events already queued by the
    // click, and its time is taken as shown.
    QTimer::singleShot(0, &loop, [&] { times.shown = clock.nsecsElapsed() / 1e6; });
    // After 30 s the loop quits whatever has loaded. With no windows at all, nothing else ends the
    // loop, so the wait lasts the full 30 s.
    QTimer::singleShot(LoadTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (finished.size() < windows.size()) {
        std::cerr << "only " << finished.size() << " of " << windows.size() << " pages loaded\n";
        // Every page still missing counts as failed.
        times.failed += static_cast<int>(windows.size() - finished.size());
    }
    return times;
}

void ProgramDriver::newSearch()
{
    QTest::mouseClick(main->Command1, Qt::LeftButton);
    if (!QTest::qWaitFor([this] { return resultWindows(*main).isEmpty(); }, 5000))
        std::cerr << "the result windows did not close\n";
    // the renderers of closed windows end a little later: they should count nowhere
    int before = rendererCount();
    // Polls every 250 ms for up to 15 s. It stops when no renderer is left, or after the first
    // second when the count has held still between two polls. For example, counts of 12, 3, 3, 3,
    // 3 end at the fifth poll, when waited reaches 1000.
    for (int waited = 0; waited < 15000; waited += 250) {
        QTest::qWait(250);
        const int now = rendererCount();
        if (now == 0 || (now == before && waited >= 1000))
            return;
        before = now;
    }
}

void ProgramDriver::tickOneEngine()
{
    main->checknone();
    main->Check(1)->setChecked(true);
}

void ProgramDriver::tickDefaults()
{
    QTest::mouseClick(main->Command10, Qt::LeftButton);
}

double ProgramDriver::memoryMiB() const
{
    // Waits with the event loop running, so that freed memory and ended processes show before PSS
    // is summed.
    QTest::qWait(SettleMs);
    return toMiB(treePssKiB(getpid(), static_cast<pid_t>(sites.pid())));
}

int ProgramDriver::rendererCount() const
{
    return bench::rendererCount(getpid());
}

} // namespace bench
