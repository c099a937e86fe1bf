// folvo: the application's entry. The crash hook is in place before
// wxWidgets starts, so the whole run from start-up to exit is inside it.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include <wx/app.h>

#include "core/base/app_services.h"
#include "core/base/heap_reuse.h"
#include "shell/crash_report.h"
#include "wx/frame/sollex_app.h"

wxIMPLEMENT_APP_NO_MAIN(CSollexVantaApp);

namespace {

constexpr std::size_t kLargeBlock = 32 << 20;
constexpr std::uintptr_t kHugePage = 2 << 20;

// Fresh pages are what the window's start waits on most: each costs a fault
// at its first touch, more than the drawing into it. So the heap is kept as
// the toolkit keeps it (core/base/heap_reuse.h), blocks of megabytes too (a
// window's picture, the render's band, the toolkit's copies of a picture)
// rather than mapped apart and handed back when freed; and the heap's
// first step, grown here before anything is written there, is one the
// kernel is asked to back with its 2 MB pages, a fault for 512 small pages.
void setUpHeap() {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock));
  fpKeepFreedHeap();
  void* step = std::malloc(kLargeBlock - kHugePage);
  if (!step) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(step) + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
  // Only a step the heap's break ends just after (another allocator, as
  // under a sanitizer, keeps its blocks elsewhere).
  if (end > begin && end - begin <= 2 * kLargeBlock)
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  std::free(step);
}

}  // namespace

int main(int argc, char** argv) {
  setUpHeap();
  char program[4096];
  if (getProgramFolder(program, sizeof program) != 0) program[0] = '\0';
  installCrashHook(crashReportFolder(), program);
  int code = wxEntry(argc, argv);
  // wxWidgets gives -1 for every refused start: a hidden job ends so too.
  return code == -1 ? CSollexVantaApp::ExitCode() : code;
}
