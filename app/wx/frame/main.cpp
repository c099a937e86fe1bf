// folvo: the application's entry. The crash hook is in place before
// wxWidgets starts, so the whole run from start-up to exit is inside it.
#include <wx/app.h>

#include "core/base/app_services.h"
#include "core/base/heap_reuse.h"
#include "shell/crash_report.h"
#include "wx/frame/sollex_app.h"
#include "wx/base/timing_trace.h"

wxIMPLEMENT_APP_NO_MAIN(CSollexVantaApp);

int main(int argc, char** argv) {
  timingMark("start");
  // Fresh pages are what the window's start waits on most: each costs a
  // fault at its first touch, more than the drawing into it.
  fpKeepLargeBlocksInHeap();
  char program[4096];
  if (getProgramFolder(program, sizeof program) != 0) program[0] = '\0';
  installCrashHook(crashReportFolder(), program);
  int code = wxEntry(argc, argv);
  // wxWidgets gives -1 for every refused start: a hidden job ends so too.
  return code == -1 ? CSollexVantaApp::ExitCode() : code;
}
