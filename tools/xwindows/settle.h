#pragma once
#include <X11/Xlib.h>

// Whether the program showing `window` has handled every event sent to it
// before: it answers a _NET_WM_PING within `limitMs` (GTK answers when its
// loop reaches the ping, after the events queued ahead of it). A window gone
// meanwhile counts as answered: nothing is left to wait for in it.
bool answersPing(Display* display, Window window, int limitMs);

// Waits until the program showing `window` has handled what was sent to it
// and the window's pixels stay the same across a moment (its painting
// done); false when that has not come within `limitMs`.
bool settleWindow(Display* display, Window window, int limitMs);
