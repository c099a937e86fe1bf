/*
 * Lookups start from the document instance and pass null along, so with no document open the file
 * name and view come back null and the page as -1. The main window handle, the wait cursor flag
 * and its hook are kept here as file-wide state, and the handle and hook change only through their
 * setters. The two functions that fill a caller's buffer share one path: current path, filesystem
 * split, then an all-or-nothing copy.
 */
#include "shell/entry_points.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/utsname.h>

#include "core/security/security_settings.h"
#include "shell/sollex_doc.h"

namespace {

bool gWaitCursor = false;
void* gMainWindow = nullptr;
void (*gWaitCursorHook)(bool) = nullptr;

// The terminator needs a byte too: 255 characters fit a 256-byte buffer, 256 do not. A size of 0
// returns before the buffer is touched.
bool copyWhole(char* buffer, std::size_t size, const std::string& text) {
  if (size == 0) return false;
  if (text.size() >= size) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// Turns a missing document into an empty path, so the buffer functions then succeed with empty
// text.
std::string currentPath() {
  const char* name = getCurrentDocFileName();
  return name ? name : std::string();
}

}  // namespace

CSollexVantaDoc* getCurrentDoc() { return getDocInstance(); }

const char* getCurrentDocFileName() {
  CSollexVantaDoc* doc = getCurrentDoc();
  return doc ? doc->GetPathName().c_str() : nullptr;
}

void* getMainWindowHandle() { return gMainWindow; }

void setMainWindowHandle(void* handle) { gMainWindow = handle; }

int fileDialogStructSize(const char* platform, int majorVersion) {
  return platform && std::strcmp(platform, "Windows NT") == 0 && majorVersion == 4 ? 76 : 88;
}

int getFileDialogStructSize() {
  struct utsname system {};
  if (::uname(&system) != 0) return fileDialogStructSize(nullptr, 0);
  int major = 0;
  // Parsing stops at the first non-digit, so a release of "5.15.0" gives 5; without leading digits
  // `major` stays 0.
  std::from_chars(system.release, system.release + std::strlen(system.release), major);
  return fileDialogStructSize(system.sysname, major);
}

FPDoc* getDocFPDoc(CSollexVantaDoc* doc) { return doc ? doc->GetFPDoc() : nullptr; }

DocumentView* getDocView(CSollexVantaDoc* doc) { return doc ? doc->GetView() : nullptr; }

int getViewPageNumber(DocumentView* view) { return view ? view->GetPosition().page : -1; }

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
  // The flag is flipped first, so a hook that calls isWaitCursorShown gets the new state.
  if (gWaitCursorHook) gWaitCursorHook(gWaitCursor);
}

bool isWaitCursorShown() { return gWaitCursor; }

void setWaitCursorHook(void (*show)(bool shown)) { gWaitCursorHook = show; }
