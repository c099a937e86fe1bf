#pragma once
// Window positions (shell/window_position.h) applied to windows.
class wxWindow;

// Stores the window's screen rectangle under `key` of "Window Positions".
void saveWindowPosition(const char* key, wxWindow* window);

// The main window's place: the one stored under `key` when it fits the
// screen, else sized and centred for the screen (defaultMainWindowPlace).
void placeMainWindow(const char* key, wxWindow* window);

// Moves the window to the place stored under `key`, when there is one that
// lies on the screen: what dialogs do when they open.
void restoreWindowPosition(const char* key, wxWindow* window);
