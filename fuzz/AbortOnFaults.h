#pragma once

#include <QStringList>

#include <cstdio>
#include <cstdlib>

// A fuzz target's verdict: libFuzzer keeps the input that made the process abort.
inline void abortOnFaults(const QStringList &faults)
{
    if (faults.isEmpty())
        return;
    for (const QString &fault : faults)
        std::fprintf(stderr, "fault: %s\n", qPrintable(fault));
    std::abort();
}
