// The program's start-up as its main() runs it, with the maker's server and the program
// folder given on the command line. Prints when main() began, when the application object
// was made, when the splash's pause began and ended and by how much it ran past its end, and
// when the main window was shown and first drawn, then ends.
#include "Figures.h"

#include "browser/Module1.h"
#include "browser/StartUp.h"
#include "browser/frmMain.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

struct Moments {
    long long entered = 0;
    long long applicationMade = 0;
    long long shown = 0;
    long long drawn = 0;
    long long pauseStart = 0;
    long long pauseEnd = 0;
    double firstReading = -1; // the clock as the pause read it, in seconds since midnight
    double lastReading = 0;
};

Moments moments;

// The pause alone reads the clock: its first reading starts it and its last ends it.
double watchedClock()
{
    const long long now = bench::monotonicNs();
    const double reading = platform::secondsSinceMidnight();
    if (moments.pauseStart == 0) {
        moments.pauseStart = now;
        moments.firstReading = reading;
    }
    moments.pauseEnd = now;
    moments.lastReading = reading;
    return reading;
}

class MainWindowWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !qobject_cast<frmMain *>(widget->window()))
            return false;
        if (event->type() == QEvent::Show && widget == widget->window() && moments.shown == 0)
            moments.shown = bench::monotonicNs();
        if (event->type() == QEvent::Paint && moments.shown != 0 && !painting) {
            painting = true;
            // after the whole window's first drawing, which runs without a return to the loop
            QTimer::singleShot(0, this, [] {
                moments.drawn = bench::monotonicNs();
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool painting = false;
};

} // namespace

int main(int argc, char *argv[])
{
    moments.entered = bench::monotonicNs();
    QApplication app(argc, argv);
    moments.applicationMade = bench::monotonicNs();
    QApplication::setApplicationName(QStringLiteral("Wrenfold 2.5"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    Module1::ListServer() = arguments.at(1);
    platform::overrideProgramFolder(arguments.at(2));
    platform::timeOfDay() = watchedClock;
    MainWindowWatch watch;
    app.installEventFilter(&watch);
    if (!StartUp())
        return 1;
    const int result = QApplication::exec();
    // the pause ends once the clock has passed its start, rounded, by a second
    const double overrun = moments.lastReading - (std::nearbyint(moments.firstReading) + 1);
    std::printf("entered %lld\napplication %lld\npause %lld %lld\nshown %lld\ndrawn %lld\n"
                "overrun %.0f\n",
                moments.entered, moments.applicationMade, moments.pauseStart, moments.pauseEnd,
                moments.shown, moments.drawn, overrun * 1000);
    return result;
}
