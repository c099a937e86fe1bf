/*
 * Holds the engine's settings in one process-wide record behind plain setters and getters, without
 * locking. Strings are heap copies owned by the record: a setter makes the new copy before it
 * frees the old one, and getters lend out the stored pointer. Passwords sit inside the record in
 * fixed arrays. The engine start resets the record to its defaults, so values set before the first
 * start are lost, and the last stop frees it.
 */
#include "core/base/engine_settings.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "core/text/istr_convert.h"

namespace {

// The length is kept beside the bytes, so a password may contain zero bytes; the extra byte holds
// the terminator.
struct Password {
  char bytes[kPasswordMaxLength + 1];
  int length;
};

struct EngineSettings {
  Password openPassword;
  Password ownerPassword;
  char* uniFontPath;
  char* cmapDir;
  char* fontPath;
  char* builtInFontDir;
  char* userName;
  // Borrowed from the application: freeing the settings only forgets this pointer.
  ProgBar* progressBar;
  float progressValue;
  FPProgressAdvance progressAdvance;
  int removeRedundantClips;
  int wordWrapSingleLineParas;
  int decorationRuns;
  int subsetFonts;
  int intermediateSave;
  int checkWrittenContent;
  int engineFlag;
};

EngineSettings gSettings = {};

// Out-of-range input is clamped rather than refused: 200 bytes are cut to 127, and null bytes or a
// negative length store an empty password. The terminator then lands at index 127 at most, the
// last one of the array.
void storePassword(Password* password, const void* bytes, int length) {
  if (!bytes || length < 0) length = 0;
  if (length > kPasswordMaxLength) length = kPasswordMaxLength;
  if (length) std::memcpy(password->bytes, bytes, static_cast<std::size_t>(length));
  password->bytes[length] = '\0';
  password->length = length;
}

int copyPassword(const Password& password, char* buffer) {
  if (!buffer) return 0;
  // The added byte copies the terminator as well; it is not part of the returned length.
  std::memcpy(buffer, password.bytes, static_cast<std::size_t>(password.length) + 1);
  return password.length;
}

// Replaces `*slot` with a copy of `path` (null: none). 0, or 4 without memory.
int storePath(char** slot, const char* path) {
  char* copy = nullptr;
  // Copied before the old text is freed, so running out of memory leaves the former setting in
  // place.
  if (path && !(copy = trvStrdup(path))) return kErrOutOfMemory;
  std::free(*slot);
  *slot = copy;
  return 0;
}

// Stores first and checks afterwards, so an error about a missing path does not mean that the old
// one is still set.
int storeCheckedPath(char** slot, const char* path) {
  if (int rc = storePath(slot, path)) return rc;
  std::error_code error;
  // With the error_code argument exists does not throw; a path that cannot be queried gives false
  // and is reported as missing too.
  if (path && !std::filesystem::exists(path, error)) return trvSetError(kErrDoesNotExist, "'%s'", path);
  return 0;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void fpSetOpenPassword(const void* bytes, int length) { storePassword(&gSettings.openPassword, bytes, length); }
void fpSetOpenOwnerPassword(const void* bytes, int length) { storePassword(&gSettings.ownerPassword, bytes, length); }
int fpGetOpenPassword(char* buffer) { return copyPassword(gSettings.openPassword, buffer); }
int fpGetOpenOwnerPassword(char* buffer) { return copyPassword(gSettings.ownerPassword, buffer); }

int fpSetUniFontPath(const char* path) { return storeCheckedPath(&gSettings.uniFontPath, path); }
int fpSetCMapDir(const char* path) { return storeCheckedPath(&gSettings.cmapDir, path); }

int fpSetFontPath(const char* path) {
  // A null path passes this step without an error and clears the slot; the line below then reports
  // it.
  if (int rc = storeCheckedPath(&gSettings.fontPath, path)) return rc;
  return path ? 0 : trvSetError(kErrDoesNotExist, "font path undefined");
}

int fpSetBuiltInFontDir(const char* folder) { return storePath(&gSettings.builtInFontDir, folder); }

const char* fpGetUniFontPath() { return orEmpty(gSettings.uniFontPath); }
const char* fpGetCMapDir() { return orEmpty(gSettings.cmapDir); }
const char* fpGetFontPath() { return orEmpty(gSettings.fontPath); }
const char* fpGetBuiltInFontDir() { return orEmpty(gSettings.builtInFontDir); }
const char* fpGetEditFontName() { return ""; }

int fpSetHyphenationDict(const char* path) {
  // The old reference goes before the new file is loaded, so a failed load does not bring the
  // former dictionary back.
  hyphenationDictRelease();
  return HyphenDict(path) ? 0 : trvGetError();
}

void fpSetProgress(ProgBar* bar, float value, FPProgressAdvance advance) {
  gSettings.progressBar = bar;
  gSettings.progressValue = value;
  gSettings.progressAdvance = advance;
}

void fpGetProgress(ProgBar** bar, float* value, FPProgressAdvance* advance) {
  // Each output may be null, so a caller can ask for just the values it needs.
  if (bar) *bar = gSettings.progressBar;
  if (value) *value = gSettings.progressValue;
  if (advance) *advance = gSettings.progressAdvance;
}

int fpSetUserName(const char16_t* name) {
  char* utf8 = nullptr;
  // The conversion comes before the free, so the former name survives a failure.
  if (name && !(utf8 = istrtoUTF8Alloc(name))) return trvGetError();
  std::free(gSettings.userName);
  gSettings.userName = utf8;
  return 0;
}

const char* fpGetUserName() { return orEmpty(gSettings.userName); }

// The flags from here on are stored as given, not reduced to 0 or 1, and the getters return the
// same number.
void fpSetRemoveRedundantClips(int flag) { gSettings.removeRedundantClips = flag; }
int fpGetRemoveRedundantClips() { return gSettings.removeRedundantClips; }
void fpSetWordWrapSingleLineParas(int flag) { gSettings.wordWrapSingleLineParas = flag; }
int fpGetWordWrapSingleLineParas() { return gSettings.wordWrapSingleLineParas; }
void fpSetDecorationRuns(int flag) { gSettings.decorationRuns = flag; }
int fpGetDecorationRuns() { return gSettings.decorationRuns; }
void fpSetSubsetFonts(int flag) { gSettings.subsetFonts = flag; }
int fpGetSubsetFonts() { return gSettings.subsetFonts; }
void fpSetIntermediateSave(int flag) { gSettings.intermediateSave = flag; }
int fpGetIntermediateSave() { return gSettings.intermediateSave; }
void fpSetCheckWrittenContent(int flag) { gSettings.checkWrittenContent = flag; }
int fpGetCheckWrittenContent() { return gSettings.checkWrittenContent; }
void fpSetEngineFlag(int flag) { gSettings.engineFlag = flag; }
int fpGetEngineFlag() { return gSettings.engineFlag; }

void fpEngineSettingsFree() {
  std::free(gSettings.uniFontPath);
  std::free(gSettings.cmapDir);
  std::free(gSettings.fontPath);
  std::free(gSettings.builtInFontDir);
  std::free(gSettings.userName);
  // Clears the freed pointers, so a second call frees only nulls, and also empties the passwords,
  // the progress values and every flag.
  gSettings = {};
}

void fpEngineSettingsReset() {
  // Frees whatever was stored earlier and leaves every field zero, so only the settings whose
  // default is not zero need a line below.
  fpEngineSettingsFree();
  gSettings.wordWrapSingleLineParas = 1;
  gSettings.engineFlag = 1;
  gSettings.decorationRuns = 1;
  gSettings.subsetFonts = 1;
}
