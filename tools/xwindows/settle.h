#pragma once
#include <X11/Xlib.h>

#include <vector>

// Whether the program showing `window` has handled every event sent to it
// before: it answers a _NET_WM_PING within `limitMs` (GTK answers when its
// loop reaches the ping, after the events queued ahead of it). A window gone
// meanwhile, or one whose program takes no part in the ping, counts as
// answered: there is nothing to wait for in it.
bool answersPing(Display* display, Window window, int limitMs);

// Waits until the program showing `window` has handled what was sent to it
// and the window's pixels stay the same across a moment (its painting
// done); false when that has not come within `limitMs`.
bool settleWindow(Display* display, Window window, int limitMs);

// The pixels of the part (x, y, width, height) of `window` as the screen
// shows it, as RGB bytes row by row; empty when it cannot be read.
std::vector<unsigned char> rgbPixels(Display* display, Window window, int x, int y, int width, int height);
