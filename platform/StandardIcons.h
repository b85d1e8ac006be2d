#pragma once

namespace platform {

// Makes the application's style keep the standard icons it has drawn. Every child window
// of the main window builds its system menu from them, and the style would draw them anew
// for each. Safe to call more than once.
void cacheStandardIcons();

} // namespace platform
