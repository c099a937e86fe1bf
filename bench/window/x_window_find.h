#pragma once
// The window benchmarks' look-up of a window of the program on the X
// display by its title.
#include <X11/Xlib.h>

// A viewable window under `parent` whose title holds `title`; None when none.
Window findWindow(Display* display, Window parent, const char* title);
