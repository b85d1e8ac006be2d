/*
 * Starts Qt, runs the start-up, and enters the event loop only if it succeeds; otherwise exits
 * with 1.
 */
#include "browser/StartUp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfold 2.5"));
    if (!StartUp())
        return 1;
    return QApplication::exec();
}
