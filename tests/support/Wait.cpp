/*
 * Polls the condition every 5 ms inside a local event loop, which a single-shot timer ends at the
 * timeout; the final check decides, so a condition met at the last moment still counts.
 */
#include "support/Wait.h"

#include <QEventLoop>
#include <QTimer>

namespace testsupport {

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // A condition that already holds returns at once, without running events.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    return condition();
}

} // namespace testsupport
