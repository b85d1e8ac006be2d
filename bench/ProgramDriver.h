#pragma once

#include "SiteServerProcess.h"

#include <QTemporaryDir>

#include <sys/types.h>

class frmMain;

namespace bench {

// What one search cost.
struct SearchTimes {
    double frozen = 0;       // the click until the search returns: the window is frozen
    double shown = 0;        // until the window has been drawn with its result windows
    double loaded = 0;       // until every result page has loaded
    double frozenCpu = 0;    // processor time of the window's thread while it was frozen
    double frozenFaults = 0; // its page faults meanwhile: fresh memory costs more than code
    double loadedCpu = 0;    // processor time of the program's processes until loaded
    int windows = 0;
    int failed = 0;          // pages that failed or did not load in time
};

// The real program in this process, started as main() starts it, with the engines' sites
// as its maker's server, driven as a user drives it.
class ProgramDriver {
public:
    ProgramDriver();
    ~ProgramDriver();

    bool started() const { return main != nullptr; }

    // Click on the search button and wait for every page.
    SearchTimes search();
    // Click on New and let the closed windows' processes end.
    void newSearch();
    // Tick the first engine alone; the default engines again.
    void tickOneEngine();
    void tickDefaults();

    // The program's processes, after a moment to settle.
    double memoryMiB() const;
    int rendererCount() const;

private:
    SiteServerProcess sites;
    QTemporaryDir folder;
    frmMain *main = nullptr;
};

} // namespace bench
