/*
 * Finds folders from the running program's own path and keeps one process-wide copy of the
 * document path; the converter functions pass their arguments unchanged to ICU. The three path
 * getters end in one bounded copy, which either delivers the whole text or leaves an empty one
 * with an error, so a caller never sees a shortened path.
 */
#include "core/base/app_services.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// Owned here and allocated by trvStrdup; null stands for no document.
char* gDocumentPath = nullptr;

// Copies `text` of `length` bytes with its terminator when it fits; else leaves
// the empty text and reports error 1 with `tag`.
int copyOut(char* buffer, std::size_t size, const char* text, std::size_t length, const char* tag) {
  // Strictly less, since the terminator needs a byte as well: a path of 4 bytes needs a buffer of
  // 5.
  if (length < size) {
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return 0;
  }
  if (size > 0) buffer[0] = '\0';
  return trvSetError(kErrBufferTooSmall, "%s", tag);
}

// The program file's path, or the empty text with errno set.
std::string programPath() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return std::string();
    // readlink cuts a long path without saying so and adds no terminator. Only a result shorter
    // than the buffer is surely whole; one that fills it is read again with twice the room, 256
    // bytes, then 512 and so on.
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

UConverter* ucnv_open_3_6(const char* name, UErrorCode* err) { return ucnv_open(name, err); }

void ucnv_close_3_6(UConverter* converter) { ucnv_close(converter); }

int32_t u_charName_3_6(UChar32 code, UCharNameChoice nameChoice, char* buffer, int32_t bufferLength,
                       UErrorCode* err) {
  return u_charName(code, nameChoice, buffer, bufferLength, err);
}

int32_t ucnv_fromUChars_3_6(UConverter* converter, char* dest, int32_t destCapacity, const UChar* src,
                            int32_t srcLength, UErrorCode* err) {
  return ucnv_fromUChars(converter, dest, destCapacity, src, srcLength, err);
}

void ucnv_setFromUCallBack_3_6(UConverter* converter, UConverterFromUCallback newAction, const void* newContext,
                               UConverterFromUCallback* oldAction, const void** oldContext, UErrorCode* err) {
  ucnv_setFromUCallBack(converter, newAction, newContext, oldAction, oldContext, err);
}

void ucnv_cbFromUWriteUChars_3_6(UConverterFromUnicodeArgs* args, const UChar** source, const UChar* sourceLimit,
                                 int32_t offsetIndex, UErrorCode* err) {
  ucnv_cbFromUWriteUChars(args, source, sourceLimit, offsetIndex, err);
}

void ucnv_fromUnicode_3_6(UConverter* converter, char** target, const char* targetLimit, const UChar** source,
                          const UChar* sourceLimit, int32_t* offsets, UBool flush, UErrorCode* err) {
  ucnv_fromUnicode(converter, target, targetLimit, source, sourceLimit, offsets, flush, err);
}

int getProgramFolder(char* buffer, std::size_t size) {
  std::string path = programPath();
  if (path.empty()) {
    if (size > 0) buffer[0] = '\0';
    return trvSetError(kErrSystem, "getProgramFolder: %s", std::strerror(errno));
  }
  std::size_t slash = path.rfind('/');
  // Cuts at the last slash, so "/opt/app/tool" gives "/opt/app". A program directly under the root
  // gives the empty text, with success.
  path.resize(slash == std::string::npos ? 0 : slash);
  return copyOut(buffer, size, path.data(), path.size(), "getProgramFolder");
}

int getDataFolder(char* buffer, std::size_t size) {
  namespace fs = std::filesystem;
  // A variable that is set but empty counts as unset. A given folder is returned as it stands,
  // without looking for "cmaps" in it.
  if (const char* given = std::getenv("FOLVO_DATA"); given && *given) {
    return copyOut(buffer, size, given, std::strlen(given), "getDataFolder");
  }
  std::string program = programPath();
  fs::path dir = fs::path(program).parent_path();
  // Tries the program's own folder first, then three parents: for "/a/b/c/d/tool" these are
  // "/a/b/c/d", "/a/b/c", "/a/b" and "/a". When the program's path is unknown the loop is skipped
  // and the search ends in the error below.
  for (int up = 0; up <= 3 && !program.empty(); ++up, dir = dir.parent_path()) {
    // With an error code passed in, a folder that cannot be examined counts as not found instead
    // of throwing.
    std::error_code error;
    if (fs::is_directory(dir / "data" / "cmaps", error)) {
      std::string found = (dir / "data").string();
      return copyOut(buffer, size, found.data(), found.size(), "getDataFolder");
    }
    // The root is its own parent, so going on would only test it again.
    if (dir == dir.parent_path()) break;
  }
  if (size > 0) buffer[0] = '\0';
  return trvSetError(kErrDoesNotExist, "data folder");
}

int setDocumentPath(const char* path) {
  char* copy = nullptr;
  // The copy is made before the old path is freed: a failure keeps the earlier path registered,
  // and `path` may even point into the old text. A null or empty path skips the copy and so clears
  // the registration.
  if (path && *path && !(copy = trvStrdup(path))) return trvSetError(kErrOutOfMemory, "setDocumentPath");
  std::free(gDocumentPath);
  gDocumentPath = copy;
  return 0;
}

int getDocumentPath(char* buffer, std::size_t size) {
  const char* path = gDocumentPath ? gDocumentPath : "";
  return copyOut(buffer, size, path, std::strlen(path), "getDocumentPath");
}
