/*
 * Reads local time as seconds since midnight, and holds one shared clock that starts as that
 * reader and can be replaced.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTime>

namespace platform {

double secondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void processEvents()
{
    QCoreApplication::processEvents();
}

Clock &timeOfDay()
{
    static Clock clock = secondsSinceMidnight;
    return clock;
}

} // namespace platform
