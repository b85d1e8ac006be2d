#pragma once

#include <functional>

namespace testsupport {

// Runs the event loop until the condition holds or the time is up; true when it held.
// QTest::qWaitFor sleeps between slices of event processing, which starves the web
// engine's message pump: pages then take seconds each to load.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000);

} // namespace testsupport
