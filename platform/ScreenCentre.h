#pragma once

class QWidget;

namespace platform {

// Places a window of its final size in the middle of its screen, in the part that the
// desktop's panels leave free.
void centreOnScreen(QWidget *window);

} // namespace platform
