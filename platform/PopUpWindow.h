#pragma once

#include "platform/WebBrowser.h"

class QScreen;

namespace platform {

// A window that a page opened and the program let through: a browser on the desktop of its
// own, titled by its page, at the size and place the page asked for. The page's script or
// the user closes it, and it is released when closed; the program keeps no hold on it.
class PopUpWindow : public WebBrowser {
    Q_OBJECT

public:
    // Sized for the screen of the window that opened it, which a widget always has while
    // the desktop has one.
    explicit PopUpWindow(const QScreen *screen);

private:
    void open();
    void place(const QRect &requested);
};

} // namespace platform
