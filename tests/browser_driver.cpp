// Runs the browser as its own process so that a test can watch it end: the start-up from the
// list server given (argument 1) into the program folder given (argument 2), a search with
// the default engines, and, once every result page shows the title given (argument 3), so
// has begun to arrive, "closing" on standard output and the main window closed.

#include "browser/Module1.h"
#include "browser/StartUp.h"
#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/Files.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

bool everyPageShows(const QString &title)
{
    const QList<QMdiSubWindow *> windows = frmMain::instance().mdiArea->subWindowList();
    return !windows.isEmpty() && std::all_of(windows.begin(), windows.end(), [&title](QMdiSubWindow *window) {
        const frmResult *form = frmResult::of(window);
        return form && form->WebBrowser1->title() == title;
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfold 2.5"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    Module1::ListServer() = arguments.at(1);
    platform::overrideProgramFolder(arguments.at(2));
    if (!StartUp())
        return 1;

    frmMain &main = frmMain::instance();
    main.txtSearch->setText(QStringLiteral("held"));
    main.Command8->click();
    QTimer poll;
    const QString title = arguments.at(3);
    QObject::connect(&poll, &QTimer::timeout, &main, [&main, &poll, &title] {
        if (!everyPageShows(title))
            return;
        poll.stop();
        std::puts("closing");
        std::fflush(stdout);
        main.close();
    });
    poll.start(50);
    return QApplication::exec();
}
