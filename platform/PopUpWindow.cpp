#include "platform/PopUpWindow.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <QWebEnginePage>

namespace platform {

PopUpWindow::PopUpWindow(const QScreen *screen)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    // A web view asks for no size of its own, and X does not map a window of none: the page
    // then never shows. Two thirds of the screen is what Qt gives a new window by default.
    if (screen)
        resize(screen->availableSize() * 2 / 3);
    connect(this, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
    connect(page(), &QWebEnginePage::geometryChangeRequested, this, &PopUpWindow::place);
    connect(page(), &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    // released before the shared profile, which goes with the application
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
    // Shown once the web engine has handed over the new page and its requested geometry.
    QTimer::singleShot(0, this, &PopUpWindow::open);
}

void PopUpWindow::open()
{
    show();
    activateWindow();
    setFocus();
}

// The size asked for is the page's own; a place, when asked, is the window's, frame and all.
// The web engine reports a place that the page did not ask for as 0,0: the window manager
// places the window then.
void PopUpWindow::place(const QRect &requested)
{
    resize(requested.size());
    if (!requested.topLeft().isNull())
        move(requested.topLeft());
}

} // namespace platform
