#include "Benchmarks.h"
#include "Figures.h"
#include "SiteServerProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <sstream>

namespace bench {

namespace {

struct StartUpTimes {
    double shown = 0; // process start until the main window is shown
    double drawn = 0; // until it has been drawn for the first time
    double pause = 0; // the splash's pause
    double overrun = 0; // how far the pause ran past the moment it should have ended
    // the parts outside the pause
    double loading = 0;     // until main() begins: the libraries are loaded and linked
    double application = 0; // the application object, with the web engine's share context
    double beforePause = 0; // the splash, the download and the engine list
    double afterPause = 0;  // the main window made and shown
};

bool startUpOnce(const SiteServerProcess &sites, const QString &folder, StartUpTimes &times)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setProgram(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/wrenfold_bench_startup"));
    program.setArguments({sites.listServer(), folder});
    const long long start = monotonicNs();
    program.start();
    if (!program.waitForFinished(30000) || program.exitCode() != 0) {
        program.kill();
        program.waitForFinished();
        return false;
    }
    std::istringstream report(program.readAllStandardOutput().toStdString());
    std::string word;
    long long entered = 0, made = 0, pauseStart = 0, pauseEnd = 0, shown = 0, drawn = 0;
    report >> word >> entered >> word >> made >> word >> pauseStart >> pauseEnd >> word >> shown >>
        word >> drawn >> word >> times.overrun;
    times.shown = msBetween(start, shown);
    times.drawn = msBetween(start, drawn);
    times.pause = msBetween(pauseStart, pauseEnd);
    times.loading = msBetween(start, entered);
    times.application = msBetween(entered, made);
    times.beforePause = msBetween(made, pauseStart);
    times.afterPause = msBetween(pauseEnd, shown);
    return shown != 0 && drawn != 0;
}

} // namespace

int runStartUpBench(const std::string &label, int runs)
{
    SiteServerProcess sites;
    QTemporaryDir folder;
    StartUpTimes times;
    // one start-up first, so that every measured one finds the libraries in memory
    if (!startUpOnce(sites, folder.path(), times)) {
        std::cerr << "the start-up did not reach the main window\n";
        return 1;
    }
    std::vector<double> shown, drawn, pause, overrun, outside, loading, application, beforePause,
        afterPause;
    for (int run = 0; run < runs; ++run) {
        if (!startUpOnce(sites, folder.path(), times)) {
            std::cerr << "the start-up did not reach the main window\n";
            return 1;
        }
        shown.push_back(times.shown);
        drawn.push_back(times.drawn);
        pause.push_back(times.pause);
        overrun.push_back(times.overrun);
        outside.push_back(times.shown - times.pause);
        loading.push_back(times.loading);
        application.push_back(times.application);
        beforePause.push_back(times.beforePause);
        afterPause.push_back(times.afterPause);
    }
    const std::string name = label + ".startup.";
    printSpread(name + "shown", shown, "ms");
    printSpread(name + "drawn", drawn, "ms");
    printSpread(name + "pause", pause, "ms");
    printSpread(name + "pause_overrun", overrun, "ms");
    printSpread(name + "outside_pause", outside, "ms");
    printSpread(name + "outside_pause.loading", loading, "ms");
    printSpread(name + "outside_pause.application", application, "ms");
    printSpread(name + "outside_pause.before_pause", beforePause, "ms");
    printSpread(name + "outside_pause.after_pause", afterPause, "ms");
    return 0;
}

} // namespace bench
