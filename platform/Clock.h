#pragma once

#include <functional>

namespace platform {

// Seconds since local midnight, with fractions.
double secondsSinceMidnight();

// Processes every pending window event, then returns.
void processEvents();

// The clock that waits read; tests put a clock of their own in its place.
using Clock = std::function<double()>;
Clock &timeOfDay();

} // namespace platform
