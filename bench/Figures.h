#pragma once

#include <string>
#include <vector>

// Results as lines of "name value unit", so that runs can be compared line by line.
namespace bench {

void printFigure(const std::string &name, double value, const std::string &unit);

// name.median, name.min and name.max of the values.
void printSpread(const std::string &name, std::vector<double> values, const std::string &unit);

double median(std::vector<double> values);

double toMiB(long kib);

// Monotonic nanoseconds, comparable between the processes of this machine.
long long monotonicNs();
double msBetween(long long fromNs, long long toNs);

} // namespace bench
