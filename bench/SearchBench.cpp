/*
 * Times searches in one program started within this process. A first, cold search is printed on
 * its own, and then runs further searches are gathered as spreads. Each search is followed by
 * newSearch, so every search starts with no result windows. The exit status is 1 when any page in
 * any search failed to load.
 */
#include "Benchmarks.h"
#include "Figures.h"
#include "ProgramDriver.h"

namespace bench {

namespace {

struct Figure {
    const char *name;
    double value;
    const char *unit;
};

std::vector<Figure> figuresOf(const SearchTimes &times)
{
    // Figures print in this order, because Spreads keeps first-seen order.
    return {{"frozen", times.frozen, "ms"},
            {"shown", times.shown, "ms"},
            {"loaded", times.loaded, "ms"},
            {"frozen_cpu", times.frozenCpu, "ms"},
            {"frozen_faults", times.frozenFaults, "faults"},
            {"loaded_cpu", times.loadedCpu, "ms"}};
}

} // namespace

int runSearchBench(const std::string &label, int runs)
{
    ProgramDriver program;
    if (!program.started())
        return 1;
    const std::string name = label + ".search.";

    // the first search after the start-up, when the web engine may still be starting
    const SearchTimes cold = program.search();
    int failed = cold.failed;
    for (const Figure &figure : figuresOf(cold))
        printFigure(name + "cold." + figure.name, figure.value, figure.unit);
    printFigure(name + "cold.windows", cold.windows, "windows");
    // The cold search's windows are closed before the measured runs begin.
    program.newSearch();

    Spreads spreads;
    for (int run = 0; run < runs; ++run) {
        const SearchTimes times = program.search();
        failed += times.failed;
        for (const Figure &figure : figuresOf(times))
            spreads.add(figure.name, figure.value, figure.unit);
        program.newSearch();
    }
    spreads.print(name);
    // This totals the cold and repeated searches. For example, 1 failed cold page and 2 later ones
    // give 3.
    printFigure(name + "failed_loads", failed, "pages");
    return failed == 0 ? 0 : 1;
}

} // namespace bench
