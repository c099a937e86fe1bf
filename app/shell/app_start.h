#pragma once
// The start-up decisions that follow the command line: where the main
// window goes when it is shown.
#include <optional>
#include <string>
#include <vector>

#include "shell/app_action.h"
#include "shell/command_line.h"

struct WindowOrigin {
  int x, y;
};

// Where to move the shown main window, now at `current`: for "manual" 50
// pixels right and down from there; for no action with /wleft= or /wtop=
// (a second instance) 50 pixels right and down from the launching window;
// otherwise it stays (none).
std::optional<WindowOrigin> shownWindowOrigin(AppAction action, const AppCommandLineInfo& info,
                                              WindowOrigin current);

// The command that starts a second instance on `path` beside a window at
// `origin`: the program, the path and the /wtop= and /wleft= options, each
// its own argument, so that no path becomes options.
std::vector<std::string> newInstanceArguments(const std::string& program, const std::string& path,
                                              WindowOrigin origin);
