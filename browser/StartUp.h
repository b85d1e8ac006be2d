#pragma once

// Runs the start-up behind the splash. When a step fails it shows a message that names the
// error and returns false: the program then ends without its main window.
bool StartUp();
