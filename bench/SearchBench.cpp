#include "Benchmarks.h"
#include "Figures.h"
#include "ProcessTree.h"
#include "SiteServerProcess.h"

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
#include <QTemporaryDir>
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

struct SearchTimes {
    double frozen = 0; // the click until the search returns
    double shown = 0;  // until the window has been drawn with its result windows
    double loaded = 0; // until every result page has loaded
    double frozenCpu = 0; // processor time of the window's thread while it was frozen
    double loadedCpu = 0; // processor time of the program's processes until loaded
    double frozenFaults = 0;
    int failed = 0;
};

QList<QMdiSubWindow *> resultWindows(frmMain &main)
{
    return main.mdiArea->subWindowList(QMdiArea::CreationOrder);
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Page faults of this thread: fresh memory costs more than the instructions that touch it.
long threadPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

SearchTimes search(frmMain &main, pid_t sites)
{
    SearchTimes times;
    const double programCpu = treeCpuMs(getpid(), sites);
    const double threadCpu = threadCpuMs();
    const long faults = threadPageFaults();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(main.Command8, Qt::LeftButton);
    times.frozen = clock.nsecsElapsed() / 1e6;
    times.frozenCpu = threadCpuMs() - threadCpu;
    times.frozenFaults = static_cast<double>(threadPageFaults() - faults);

    // No page can have finished before control is back in the event loop.
    QEventLoop loop;
    QSet<platform::WebBrowser *> finished;
    const QList<QMdiSubWindow *> windows = resultWindows(main);
    for (QMdiSubWindow *window : windows) {
        platform::WebBrowser *browser = frmResult::of(window)->WebBrowser1;
        QObject::connect(browser, &QWebEngineView::loadFinished, &loop, [&, browser](bool ok) {
            if (finished.contains(browser))
                return;
            finished.insert(browser);
            times.failed += ok ? 0 : 1;
            if (finished.size() == windows.size()) {
                times.loaded = clock.nsecsElapsed() / 1e6;
                times.loadedCpu = treeCpuMs(getpid(), sites) - programCpu;
                loop.quit();
            }
        });
    }
    QTimer::singleShot(0, &loop, [&] { times.shown = clock.nsecsElapsed() / 1e6; });
    QTimer::singleShot(LoadTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (finished.size() < windows.size()) {
        std::cerr << "only " << finished.size() << " of " << windows.size() << " pages loaded\n";
        times.failed += static_cast<int>(windows.size() - finished.size());
    }
    return times;
}

// Leaves time for the renderers of closed windows to end, so that they count nowhere.
void settleAfterNew()
{
    int before = rendererCount(getpid());
    for (int waited = 0; waited < 15000; waited += 250) {
        QTest::qWait(250);
        const int now = rendererCount(getpid());
        if (now == 0 || (now == before && waited >= 1000))
            return;
        before = now;
    }
}

void newSearch(frmMain &main)
{
    QTest::mouseClick(main.Command1, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return resultWindows(main).isEmpty(); }, 5000))
        std::cerr << "the result windows did not close\n";
    settleAfterNew();
}

double programMiB(pid_t sites)
{
    QTest::qWait(SettleMs);
    return toMiB(treePssKiB(getpid(), sites));
}

} // namespace

int runSearchBench(const std::string &label, int runs)
{
    SiteServerProcess sites;
    const auto serving = static_cast<pid_t>(sites.pid());
    QTemporaryDir folder;
    platform::overrideProgramFolder(folder.path());
    Module1::ListServer() = sites.listServer();
    if (!StartUp())
        return 1;
    frmMain &main = frmMain::instance();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    main.activateWindow();
    main.txtSearch->setFocus();
    QTest::keyClicks(main.txtSearch, QStringLiteral("wrenfold bench"));
    const std::string name = label + ".";
    printFigure(name + "memory.started", programMiB(serving), "MiB");

    int failed = 0;
    const SearchTimes cold = search(main, serving);
    failed += cold.failed;
    printFigure(name + "search.cold.frozen", cold.frozen, "ms");
    printFigure(name + "search.cold.shown", cold.shown, "ms");
    printFigure(name + "search.cold.loaded", cold.loaded, "ms");
    printFigure(name + "search.cold.frozen_cpu", cold.frozenCpu, "ms");
    printFigure(name + "search.cold.loaded_cpu", cold.loadedCpu, "ms");
    printFigure(name + "search.cold.frozen_faults", cold.frozenFaults, "faults");
    printFigure(name + "search.cold.windows", resultWindows(main).size(), "windows");
    newSearch(main);

    main.checknone();
    main.Check(1)->setChecked(true);
    failed += search(main, serving).failed;
    const double oneWindow = programMiB(serving);
    printFigure(name + "memory.windows1", oneWindow, "MiB");
    newSearch(main);
    QTest::mouseClick(main.Command10, Qt::LeftButton);

    std::vector<double> frozen, shown, loaded, frozenCpu, loadedCpu, frozenFaults, memory, renderers;
    for (int run = 0; run < runs; ++run) {
        const SearchTimes times = search(main, serving);
        failed += times.failed;
        frozen.push_back(times.frozen);
        shown.push_back(times.shown);
        loaded.push_back(times.loaded);
        frozenCpu.push_back(times.frozenCpu);
        loadedCpu.push_back(times.loadedCpu);
        frozenFaults.push_back(times.frozenFaults);
        memory.push_back(programMiB(serving));
        renderers.push_back(rendererCount(getpid()));
        newSearch(main);
    }
    printSpread(name + "search.frozen", frozen, "ms");
    printSpread(name + "search.shown", shown, "ms");
    printSpread(name + "search.loaded", loaded, "ms");
    printSpread(name + "search.frozen_cpu", frozenCpu, "ms");
    printSpread(name + "search.loaded_cpu", loadedCpu, "ms");
    printSpread(name + "search.frozen_faults", frozenFaults, "faults");
    const double allWindows = median(memory);
    printFigure(name + "memory.windows25", allWindows, "MiB");
    printFigure(name + "memory.per_further_window", (allWindows - oneWindow) / 24, "MiB");
    printFigure(name + "memory.renderers25", median(renderers), "processes");
    printFigure(name + "search.failed_loads", failed, "pages");

    main.close();
    return failed == 0 ? 0 : 1;
}

} // namespace bench
