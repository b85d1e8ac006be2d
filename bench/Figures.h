#pragma once

#include <string>
#include <vector>

// Results as lines of "name value unit", so that runs can be compared line by line.
namespace bench {

void printFigure(const std::string &name, double value, const std::string &unit);

// name.median, name.min and name.max of the values.
void printSpread(const std::string &name, std::vector<double> values, const std::string &unit);

double median(std::vector<double> values);

// Figures gathered run by run, printed as spreads in the order they first came.
class Spreads {
public:
    void add(const std::string &name, double value, const std::string &unit);
    void print(const std::string &prefix) const;

private:
    struct Series {
        std::string name;
        std::string unit;
        std::vector<double> values;
    };
    std::vector<Series> series;
};

double toMiB(long kib);

// Monotonic nanoseconds, comparable between the processes of this machine.
long long monotonicNs();
double msBetween(long long fromNs, long long toNs);

} // namespace bench
