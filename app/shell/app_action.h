#pragma once
// What the /action= value makes of a start: the main window, or one hidden
// job after which the program ends.
#include <string>

enum class AppAction {
  Show,        // no action: the window at its place (or beside the launching window)
  ShowMoved,   // "manual": the window 50 pixels right and down
  Export,      // hidden jobs from here on
  Threads,
  Image,
  Table,
  About,
  NoJob,       // "batch", "prefs" and every other value: the program just ends
};

// The action for the exact (case-sensitive) value.
AppAction classifyAction(const std::string& action);

// Whether the action shows the main window and runs the message loop.
bool actionShowsWindow(AppAction action);
