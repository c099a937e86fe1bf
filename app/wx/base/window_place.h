#pragma once
// Window positions (shell/window_position.h) applied to windows.
class wxWindow;

enum RestoreFlags { kRestoreSizeAndPosition = 0, kRestorePositionOnly = 1 };

// Stores the window's screen rectangle under `key` of "Window Positions".
void saveWindowPosition(const char* key, wxWindow* window);

// Moves (and, unless `flags` says position only, sizes) the window to the
// place stored under `key`, when there is one that lies on the screen.
void restoreWindowRect(const char* key, wxWindow* window, int flags);

// Position only: what dialogs do when they open.
void restoreWindowPosition(const char* key, wxWindow* window);
