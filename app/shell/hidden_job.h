#pragma once
// The job of a start that shows no main window (/action=): it runs, its
// messages are told, and its status is what the program returns. A job
// without a document shows no window at all (nobody would see one of a
// program without a main window): apart from the About box it tells its
// messages on the standard error. A job on the document named with it
// asks its questions in its own dialogs, the main window staying hidden.
#include "core/geometry/geometry_types.h"
#include "shell/app_action.h"

class AppCommandLineInfo;
struct AppContext;

// What the image-box and table-box jobs export: the box (page space) on
// the current page, its number in the file's name and, for a table, how
// many pages from there.
struct HiddenJobBox {
  FPRect rect{};
  int number = 0;
  int pageCount = 1;
};

// The box of the command line's /top=, /bottom=, /left=, /right=,
// /linkid= and /nofPages= (no count: one page).
HiddenJobBox hiddenJobBox(const AppCommandLineInfo& info);

// Whether the job of `action` works on the document named with it:
// Export As, Export Articles, the image box and the table box.
bool hiddenJobTakesDocument(AppAction action);

// Whether the job of `action` shows windows of its own: the About box, and
// the questions of a job on a document (`withDocument`).
bool hiddenJobShowsWindows(AppAction action, bool withDocument);

// Runs the job of a hidden `action`: the About box; Export As, Export
// Articles, the image-box and table-box exports of the current document
// (none: refused with string 143); the other actions have no job. The
// program's exit status: 0 when the job ran or there was none, 1 when it
// was refused, cancelled or failed.
int runHiddenJob(AppAction action, AppContext* context, const HiddenJobBox& box = {});
