/*
 * Dispatches the benchmark named by the first argument. The "serve" mode returns before any
 * QApplication is built, because it is the child process that SiteServerProcess starts to run the
 * engine sites. Every other mode parses --runs and passes the display platform's label to the
 * benchmark it picks.
 */
#include "Benchmarks.h"
#include "EngineSites.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>

#include <algorithm>
#include <iostream>

namespace {

std::string platformLabel()
{
    const QString platform = QGuiApplication::platformName();
    // The xcb platform is labelled "xvfb", so figures print as, for example,
    // "xvfb.search.frozen.median". Any other platform name is used as it is.
    return platform == QLatin1String("xcb") ? "xvfb" : platform.toStdString();
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve")
        return bench::serveEngineSites();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfold 2.5"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Measures Wrenfold's searches, memory and start-up."));
    parser.addPositionalArgument(QStringLiteral("mode"),
                                 QStringLiteral("search, memory, startup or chromium"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Repetitions."),
                                  QStringLiteral("count"), QStringLiteral("5"));
    parser.addOption(runs);
    parser.addHelpOption();
    parser.process(app);
    // A --runs value that is not a number converts to 0 and is raised to 1, and so is a negative
    // value.
    const int count = std::max(1, parser.value(runs).toInt());

    if (mode == "search")
        return bench::runSearchBench(platformLabel(), count);
    if (mode == "memory")
        return bench::runMemoryBench(platformLabel(), count);
    // runMemoryBench starts this executable once per run in this mode and reads its output.
    if (mode == "memory-once")
        return bench::measureMemoryOnce();
    if (mode == "startup")
        return bench::runStartUpBench(platformLabel(), count);
    if (mode == "chromium")
        return bench::runChromiumBench(count);
    std::cerr << "usage: wrenfold_bench search|memory|startup|chromium [--runs N]\n";
    return 2;
}
