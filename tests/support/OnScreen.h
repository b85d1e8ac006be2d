#pragma once

#include <gtest/gtest.h>

class QWidget;

namespace testsupport {

// Whether the display shows the widget, waiting for it a while: its window is exposed and,
// on X, mapped; a widget inside another window (a result window in the main window's area)
// must have some of itself unobscured there. Qt's visible flag says nothing of the screen.
::testing::AssertionResult onScreen(QWidget *widget, int timeoutMs = 5000);

// Asks the window to close as a window manager does for its close box or Alt+F4.
void closeFromWindowManager(const QWidget *window);

} // namespace testsupport
