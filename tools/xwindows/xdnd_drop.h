#pragma once
// A file dropped from outside onto a window, as a file manager drops one:
// the XDND protocol's source side, offering the file as "text/uri-list".
#include <X11/Xlib.h>

// Drops the file at `path` at (x, y) of `target` (a top-level window that
// accepts drops). 0 once the target finished the drop; 1 when it refused
// the file or did not answer within a few seconds.
int dropFile(Display* display, Window target, int x, int y, const char* path);
