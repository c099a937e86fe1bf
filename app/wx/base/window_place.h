#pragma once
// Window positions (shell/window_position.h) applied to windows.
#include <wx/gdicmn.h>

#include "shell/window_position.h"

class wxWindow;

// A rectangle of the screen as the position rules take it (right and bottom
// exclusive).
ScreenRect toScreenRect(const wxRect& rect);
// The work area of the screen `window` is on (the first screen when it is on none).
wxRect workArea(const wxWindow* window);

// Stores the window's screen rectangle under `key` of "Window Positions".
void saveWindowPosition(const char* key, wxWindow* window);

// The main window's place: the one stored under `key` when it fits the
// screen, else sized and centred for the screen (defaultMainWindowPlace).
void placeMainWindow(const char* key, wxWindow* window);

// Moves the window to the place stored under `key`, when there is one that
// lies on the screen: what dialogs do when they open.
void restoreWindowPosition(const char* key, wxWindow* window);
