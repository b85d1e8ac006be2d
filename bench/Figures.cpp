/*
 * Prints each figure as a "name value unit" line with one decimal and flushes it. A series of runs
 * is reduced to its median, minimum and maximum. Spreads keeps its series in first-seen order, and
 * the time helpers use the steady clock.
 */
#include "Figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

void printFigure(const std::string &name, double value, const std::string &unit)
{
    std::printf("%s %.1f %s\n", name.c_str(), value, unit.c_str());
    // Each line is flushed at once, so a parent process that reads the output gets it line by
    // line.
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // For example, {3,1,2} gives 2 and {4,1,3,2} gives (2+3)/2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printSpread(const std::string &name, std::vector<double> values, const std::string &unit)
{
    if (values.empty())
        return;
    // The minimum and maximum are read before values is moved into median.
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    const double low = *least;
    const double high = *most;
    printFigure(name + ".median", median(std::move(values)), unit);
    printFigure(name + ".min", low, unit);
    printFigure(name + ".max", high, unit);
}

void Spreads::add(const std::string &name, double value, const std::string &unit)
{
    auto known = std::find_if(series.begin(), series.end(),
                              [&](const Series &figure) { return figure.name == name; });
    // A new name keeps the unit of its first add, and later units given for it are ignored.
    if (known == series.end())
        known = series.insert(series.end(), Series{name, unit, {}});
    known->values.push_back(value);
}

void Spreads::print(const std::string &prefix) const
{
    for (const Series &figure : series)
        printSpread(prefix + figure.name, figure.values, figure.unit);
}

double toMiB(long kib)
{
    return kib / 1024.0;
}

long long monotonicNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

double msBetween(long long fromNs, long long toNs)
{
    // For example, two times 2,500,000 ns apart give 2.5 ms.
    return (toNs - fromNs) / 1e6;
}

} // namespace bench
