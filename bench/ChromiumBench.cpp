/*
 * Compares the program with a headless Chromium. It finds the chromium executable and starts the
 * engine sites in a child process. Each run launches a fresh browser on the sites' opening page,
 * which opens all 25 result pages as tabs. Loads are learnt by polling the sites' counters, whose
 * timestamps are monotonic nanoseconds that this process shares. Memory is the summed PSS of the
 * browser's processes, and each run's Chromium object ends those processes when it leaves scope.
 */
#include "Benchmarks.h"
#include "EngineSites.h"
#include "Figures.h"
#include "ProcessTree.h"
#include "SiteServerProcess.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iostream>

namespace bench {

namespace {

// This is one minute for all 25 pages. After it, waitForLoads gives up and returns what it has
// counted.
constexpr int LoadTimeoutMs = 60000;

// memoryMiB also searches command lines for the profile directory given in --user-data-dir, to
// find processes of this browser.
QStringList chromiumOptions(const QString &profile)
{
    return {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
            QStringLiteral("--disable-dev-shm-usage"), QStringLiteral("--password-store=basic"),
            QStringLiteral("--user-data-dir=") + profile};
}

// A browser of its own, with a new profile, ended with its processes when it goes.
class Chromium {
public:
    Chromium(const QString &program, const QStringList &arguments)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setProgram(program);
        process.setArguments(chromiumOptions(profile.path()) + arguments);
    }
    ~Chromium()
    {
        // The browser is asked to end first and killed only if it is still running after 10
        // seconds, so no process lingers into the next run.
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    void start() { process.start(); }

    // Every process of this browser, the ones it has let go of included.
    double memoryMiB() const
    {
        // Processes that have left the launched process's tree are found by the profile path on
        // their command line. A pid already in the tree is skipped, so no process's PSS is counted
        // twice.
        std::vector<pid_t> all = processTree(static_cast<pid_t>(process.processId()));
        for (pid_t pid : processesMentioning(profile.path().toStdString())) {
            if (std::find(all.begin(), all.end(), pid) == all.end())
                all.push_back(pid);
        }
        long total = 0;
        for (pid_t pid : all)
            total += pssKiB(pid);
        return toMiB(total);
    }

private:
    QTemporaryDir profile;
    QProcess process;
};

SiteServerProcess::Loads waitForLoads(SiteServerProcess &sites, int count)
{
    SiteServerProcess::Loads loads;
    // waited counts only the 5 ms sleeps, not the time each request takes. The loop stops as soon
    // as count pages have reported.
    for (int waited = 0; waited < LoadTimeoutMs && loads.count < count; waited += 5) {
        QTest::qWait(5);
        loads = sites.loads();
    }
    return loads;
}

} // namespace

int runChromiumBench(int runs)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // Returns 0, so a missing browser does not count as a failed benchmark.
    if (program.isEmpty()) {
        std::cerr << "chromium is not installed: the comparison is skipped "
                     "(apt-get install chromium to include it)\n";
        return 0;
    }
    SiteServerProcess sites;
    // The query travels in the opener's URL. The /open handler stamps openedNs when the browser
    // fetches it.
    const QString opener = sites.openingPage(QStringLiteral("wrenfold bench"));

    // Headless, it takes one page on its command line: that page opens the others as tabs.
    Spreads figures;
    for (int run = 0; run < runs; ++run) {
        Chromium browser(program, {QStringLiteral("--disable-popup-blocking"), opener});
        // The counters are reset before the launch so that reports from an earlier run cannot
        // count.
        sites.resetLoads();
        const long long launch = monotonicNs();
        browser.start();
        const SiteServerProcess::Loads loads = waitForLoads(sites, SiteCount);
        if (loads.count < SiteCount) {
            std::cerr << "chromium loaded " << loads.count << " of the " << SiteCount << " pages\n";
            return 1;
        }
        // launch.loaded runs from the process start to the last page report. tabs.loaded starts at
        // the fetch of the opening page, so it leaves out the browser's own start-up. For example,
        // a launch at 0, an opener fetched at 400 ms and a last load at 1900 ms give 1900 and
        // 1500.
        figures.add("launch.loaded", msBetween(launch, loads.lastNs), "ms");
        figures.add("tabs.loaded", msBetween(loads.openedNs, loads.lastNs), "ms");
        // The browser gets half a second to settle before its memory is read.
        QTest::qWait(500);
        figures.add("memory.tabs25", browser.memoryMiB(), "MiB");
    }
    figures.print("chromium.");
    return 0;
}

} // namespace bench
