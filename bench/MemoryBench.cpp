/*
 * Measures memory in fresh copies of this program. runMemoryBench starts this executable in
 * memory-once mode for each run. That mode drives the program through a one-engine search and then
 * a default-engine search, printing "name value" lines that the parent collects by name and prints
 * as spreads. The whole bench fails if a child does not finish within two minutes, exits non-zero
 * or leaves out a figure.
 */
#include "Benchmarks.h"
#include "Figures.h"
#include "ProgramDriver.h"

#include <QCoreApplication>
#include <QProcess>

#include <iostream>
#include <map>
#include <sstream>

namespace bench {

namespace {

// Every figure that measureMemoryOnce must print once per run.
constexpr const char *Figures[] = {"started", "windows1", "windows25", "renderers25", "failed"};

} // namespace

int measureMemoryOnce()
{
    ProgramDriver program;
    if (!program.started())
        return 1;
    std::cout << "started " << program.memoryMiB() << "\n";
    // The first search uses engine 1 alone to give the one-window figure. newSearch then closes
    // its window and waits for its renderers before the default engines are searched.
    program.tickOneEngine();
    int failed = program.search().failed;
    std::cout << "windows1 " << program.memoryMiB() << "\n";
    program.newSearch();
    program.tickDefaults();
    failed += program.search().failed;
    std::cout << "windows25 " << program.memoryMiB() << "\n";
    std::cout << "renderers25 " << program.rendererCount() << "\n";
    std::cout << "failed " << failed << std::endl;
    return 0;
}

// Each measurement in a fresh program: what one search leaves behind would count for the next.
int runMemoryBench(const std::string &label, int runs)
{
    std::map<std::string, std::vector<double>> values;
    for (int run = 0; run < runs; ++run) {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("memory-once")});
        if (!program.waitForFinished(120000) || program.exitCode() != 0) {
            std::cerr << "the memory measurement did not finish\n";
            return 1;
        }
        std::istringstream report(program.readAllStandardOutput().toStdString());
        std::string figure;
        double value = 0;
        // Reads pairs until the stream ends or a value fails to parse.
        while (report >> figure >> value)
            values[figure].push_back(value);
    }
    for (const char *figure : Figures) {
        // values[figure] creates an empty series for a missing figure, which then fails the size
        // check.
        if (values[figure].size() != static_cast<size_t>(runs)) {
            std::cerr << "the memory measurement gave no " << figure << "\n";
            return 1;
        }
    }
    const std::string name = label + ".memory.";
    printSpread(name + "started", values["started"], "MiB");
    printSpread(name + "windows1", values["windows1"], "MiB");
    printSpread(name + "windows25", values["windows25"], "MiB");
    std::vector<double> further;
    for (int run = 0; run < runs; ++run)
        further.push_back((values["windows25"][run] - values["windows1"][run]) / 24);
    printSpread(name + "per_further_window", further, "MiB");
    printFigure(name + "renderers25", median(values["renderers25"]), "processes");
    double failed = 0;
    for (double pages : values["failed"])
        failed += pages;
    printFigure(name + "failed_loads", failed, "pages");
    // A failed page load in any run makes the exit status 1, even though the figures are still
    // printed.
    return failed == 0 ? 0 : 1;
}

} // namespace bench
