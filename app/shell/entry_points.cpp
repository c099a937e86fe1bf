#include "shell/entry_points.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "core/security/security_settings.h"
#include "shell/sollex_doc.h"

namespace {

bool gWaitCursor = false;
void (*gWaitCursorHook)(bool) = nullptr;

bool copyWhole(char* buffer, std::size_t size, const std::string& text) {
  if (size == 0) return false;
  if (text.size() >= size) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

std::string currentPath() {
  CSollexVantaDoc* doc = getCurrentDoc();
  return doc ? doc->GetPathName() : std::string();
}

}  // namespace

CSollexVantaDoc* getCurrentDoc() { return getDocInstance(); }

FPDoc* getDocFPDoc(CSollexVantaDoc* doc) { return doc ? doc->GetFPDoc() : nullptr; }

CSollexVantaView* getDocView(CSollexVantaDoc*) { return nullptr; }

int getViewPageNumber(CSollexVantaView* view) { return view ? 0 : -1; }

bool getDocumentFileName(char* buffer, std::size_t size) {
  return copyWhole(buffer, size, std::filesystem::path(currentPath()).filename().string());
}

bool getDocumentFolder(char* buffer, std::size_t size) {
  return copyWhole(buffer, size, std::filesystem::path(currentPath()).parent_path().string());
}

int isExtractionDenied(FPDoc* doc) {
  if (!doc) doc = getDocFPDoc(getCurrentDoc());
  return doc && fpDocCanCopy(doc) ? 0 : 1;
}

int askBoxPageRange(int* rangeFlag, int* visibleFlag, int* confirmedFlag, int /*boxKind*/) {
  *rangeFlag = 1;
  *visibleFlag |= 1;
  *confirmedFlag = 1;
  return 1;
}

void toggleWaitCursor() {
  gWaitCursor = !gWaitCursor;
  if (gWaitCursorHook) gWaitCursorHook(gWaitCursor);
}

bool isWaitCursorShown() { return gWaitCursor; }

void setWaitCursorHook(void (*show)(bool shown)) { gWaitCursorHook = show; }
