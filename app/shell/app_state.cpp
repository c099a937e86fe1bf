/*
 * Gives free functions access to the one application state through a pointer that may be null, and
 * holds the last export path beside it. SetEnvironment records the start-up results that the
 * queries later return.
 */
#include "shell/app_state.h"

#include <sys/stat.h>

#include "shell/app_context.h"
#include "shell/entry_points.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"

namespace {

SollexAppState* gState = nullptr;
std::string gLastExportPath;
// GetDataFolder returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoFolder;

}  // namespace

const std::string& SollexAppState::GetDataFolder() const { return context_ ? context_->dataFolder : kNoFolder; }

void SollexAppState::SetEnvironment(AppContext* context, int dataFileFound) {
  context_ = context;
  dataFileFound_ = dataFileFound;
  rulerUnitIndex_ = context ? getRulerUnitIndex(context) : 1;
}

SollexAppState* getAppState() { return gState; }

void setAppState(SollexAppState* state) { gState = state; }

int isDataFileLoaded() { return gState ? gState->dataFileFound_ : 0; }

int hasDocumentAndData() { return getDocFPDoc(getCurrentDoc()) ? isDataFileLoaded() : 0; }

int fileExists(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts, while a folder gives 0.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}

void setLastExportPath(const std::string& path) { gLastExportPath = path; }

const std::string& getLastExportPath() { return gLastExportPath; }

// The user has already been told when this returns 1, so the caller only has to stop.
int refuseWhenExtractionDenied() {
  if (!isExtractionDenied(nullptr)) return 0;
  appPrompt().message({loadStringA(kStrCopyProtected), loadStringA(kStrAppTitle), PromptIcon::Exclamation});
  return 1;
}
