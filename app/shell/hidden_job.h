#pragma once
// The job of a start that shows no main window (/action=): it runs, its
// messages are told, and its status is what the program returns. Nobody
// sees a window of a program without a main window: apart from the About
// box, a hidden job tells its messages on the standard error.
#include "shell/app_action.h"

struct AppContext;

// Whether the job of `action` shows windows of its own (the About box).
bool hiddenJobShowsWindows(AppAction action);

// Runs the job of a hidden `action`: the About box; Export As and Export
// Articles of the document open (none, in a hidden start: refused); the
// other actions have no job. The program's exit status: 0 when the job
// ran or there was none, 1 when it was refused, cancelled or failed.
int runHiddenJob(AppAction action, AppContext* context);
