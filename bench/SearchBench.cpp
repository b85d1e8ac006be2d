#include "Benchmarks.h"
#include "Figures.h"
#include "ProgramDriver.h"

namespace bench {

int runSearchBench(const std::string &label, int runs)
{
    ProgramDriver program;
    if (!program.started())
        return 1;
    const std::string name = label + ".search.";

    // the first search after the start-up, when the web engine may still be starting
    const SearchTimes cold = program.search();
    int failed = cold.failed;
    printFigure(name + "cold.frozen", cold.frozen, "ms");
    printFigure(name + "cold.shown", cold.shown, "ms");
    printFigure(name + "cold.loaded", cold.loaded, "ms");
    printFigure(name + "cold.frozen_cpu", cold.frozenCpu, "ms");
    printFigure(name + "cold.frozen_faults", cold.frozenFaults, "faults");
    printFigure(name + "cold.loaded_cpu", cold.loadedCpu, "ms");
    printFigure(name + "cold.windows", cold.windows, "windows");
    program.newSearch();

    std::vector<double> frozen, shown, loaded, frozenCpu, frozenFaults, loadedCpu;
    for (int run = 0; run < runs; ++run) {
        const SearchTimes times = program.search();
        failed += times.failed;
        frozen.push_back(times.frozen);
        shown.push_back(times.shown);
        loaded.push_back(times.loaded);
        frozenCpu.push_back(times.frozenCpu);
        frozenFaults.push_back(times.frozenFaults);
        loadedCpu.push_back(times.loadedCpu);
        program.newSearch();
    }
    printSpread(name + "frozen", frozen, "ms");
    printSpread(name + "shown", shown, "ms");
    printSpread(name + "loaded", loaded, "ms");
    printSpread(name + "frozen_cpu", frozenCpu, "ms");
    printSpread(name + "frozen_faults", frozenFaults, "faults");
    printSpread(name + "loaded_cpu", loadedCpu, "ms");
    printFigure(name + "failed_loads", failed, "pages");
    return failed == 0 ? 0 : 1;
}

} // namespace bench
