// folvo: the application's entry. The crash hook is in place before
// wxWidgets starts, so the whole run from start-up to exit is inside it.
#include <malloc.h>

#include <wx/app.h>

#include "core/base/app_services.h"
#include "shell/crash_report.h"
#include "wx/frame/sollex_app.h"

wxIMPLEMENT_APP_NO_MAIN(CSollexVantaApp);

namespace {

// Blocks of megabytes (a window's picture, the render's band, the toolkit's
// copies of a picture) stay with the heap once freed, so that the next one
// takes pages the process has already touched: a fresh page costs a fault
// at its first touch, more than the drawing into it.
void keepLargeBlocks() {
  constexpr int kLargeBlock = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, kLargeBlock);
}

}  // namespace

int main(int argc, char** argv) {
  keepLargeBlocks();
  char program[4096];
  if (getProgramFolder(program, sizeof program) != 0) program[0] = '\0';
  installCrashHook(crashReportFolder(), program);
  int code = wxEntry(argc, argv);
  // wxWidgets gives -1 for every refused start: a hidden job ends so too.
  return code == -1 ? CSollexVantaApp::ExitCode() : code;
}
