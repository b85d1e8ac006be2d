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

// One start-up of a fresh program, its figures added to the spreads.
bool startUpOnce(const SiteServerProcess &sites, const QString &folder, Spreads &figures)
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
    double overrun = 0;
    report >> word >> entered >> word >> made >> word >> pauseStart >> pauseEnd >> word >> shown >>
        word >> drawn >> word >> overrun;
    if (shown == 0 || drawn == 0)
        return false;
    const double pause = msBetween(pauseStart, pauseEnd);
    figures.add("shown", msBetween(start, shown), "ms");
    figures.add("drawn", msBetween(start, drawn), "ms"); // its first drawing
    figures.add("pause", pause, "ms");
    // how far the pause ran past the moment it should have ended
    figures.add("pause_overrun", overrun, "ms");
    figures.add("outside_pause", msBetween(start, shown) - pause, "ms");
    // until main() begins: the libraries are loaded and linked
    figures.add("outside_pause.loading", msBetween(start, entered), "ms");
    // the application object, with the web engine's share context
    figures.add("outside_pause.application", msBetween(entered, made), "ms");
    // the splash, the download and the engine list
    figures.add("outside_pause.before_pause", msBetween(made, pauseStart), "ms");
    // the main window made and shown
    figures.add("outside_pause.after_pause", msBetween(pauseEnd, shown), "ms");
    return true;
}

} // namespace

int runStartUpBench(const std::string &label, int runs)
{
    SiteServerProcess sites;
    QTemporaryDir folder;
    // one start-up first, so that every measured one finds the libraries in memory
    Spreads unmeasured, figures;
    for (int run = 0; run <= runs; ++run) {
        if (!startUpOnce(sites, folder.path(), run == 0 ? unmeasured : figures)) {
            std::cerr << "the start-up did not reach the main window\n";
            return 1;
        }
    }
    figures.print(label + ".startup.");
    return 0;
}

} // namespace bench
