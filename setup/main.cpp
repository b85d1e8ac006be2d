/*
 * Starts the launcher: names the application, shows the agreement window and runs its event loop
 * until the window ends it.
 */
#include "setup/Application.h"
#include "setup/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setup::nameApplication();
    setup::frmMain form;
    form.show();
    return QApplication::exec();
}
