/*
 * Prepares a page for editing by letting the edit engine write its output into a temporary folder,
 * which is deleted again whatever the result.
 */
#include "fvprobe/page_edit_args.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "edit/engine/edit_prepare.h"

namespace fs = std::filesystem;

// A render into one pixel suffices; what it could not draw does not matter.
int probePreparePage(FPDoc* doc, FPPage* page) {
  std::string folder = (fs::temp_directory_path() / "fvprobe-XXXXXX").string();
  if (!mkdtemp(folder.data())) return trvSetError(kErrCreateFailed, "Cannot make a temporary folder");
  const std::string out = folder + "/prepare.raw";
  const int rc = fpEditPreparePage(doc, page, out.c_str());
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  // The page's own flag decides, so a nonzero return from the engine is passed on only when the
  // page stayed unprepared.
  if (page->prepared) return 0;
  return rc ? rc : trvSetError(kErrInternal, "The page was not prepared");
}
