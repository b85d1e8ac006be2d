#pragma once

#include <string>

// Each prints its figures, named after the label (the display platform), one a line.
namespace bench {

// Searches of the 25 default engines in the real program, driven in this process.
int runSearchBench(const std::string &label, int runs);

// Memory of the program's processes after its start-up and with 1 and 25 result windows,
// each measured in a fresh program by measureMemoryOnce.
int runMemoryBench(const std::string &label, int runs);
int measureMemoryOnce();

// The program's start-up, each run in a fresh process.
int runStartUpBench(const std::string &label, int runs);

// The same 25 pages as tabs of a headless Chromium; skipped when it is not installed.
int runChromiumBench(int runs);

} // namespace bench
