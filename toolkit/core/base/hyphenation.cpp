/*
 * Holds one dictionary in a single process-wide slot, together with a copy of its path and a
 * count. Asking for the same path raises the count; another path loads first and then replaces the
 * slot. The count does not delay that replacement, so pointers to the old dictionary must no
 * longer be used afterwards.
 */
#include "core/base/hyphenation.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

struct LoadedHyphenation {
  HyphenationDict* dict;
  char* path;
  int references;
};

LoadedHyphenation gHyphenation = {nullptr, nullptr, 0};
// Kept as a pointer, so the record must outlive its use here, including the final free.
const HyphenationLoader* gLoader = nullptr;

HyphenationDict* loadPatterns(const char* path) {
  if (!gLoader || !gLoader->load) {
    trvSetError(kErrNotAvailable, "Hyphenation for '%s' is not available", path ? path : "");
    return nullptr;
  }
  return gLoader->load(path ? path : "");
}

}  // namespace

void fpSetHyphenationLoader(const HyphenationLoader* loader) { gLoader = loader; }

HyphenationDict* HyphenDict(const char* path) {
  if (gHyphenation.dict && path && std::strcmp(gHyphenation.path, path) == 0) {
    ++gHyphenation.references;
    return gHyphenation.dict;
  }
  HyphenationDict* dict = loadPatterns(path);
  if (!dict) return nullptr;
  char* copy = trvStrdup(path);
  if (!copy) {
    gLoader->free(dict);
    return nullptr;
  }
  // Runs only after load and path copy have succeeded, so a failure keeps the old dictionary. It
  // also resets the slot, so the new values must be stored after it.
  hyphenationDictFree();
  gHyphenation = {dict, copy, 1};
  return dict;
}

void hyphenationDictRelease() {
  if (gHyphenation.references > 0) --gHyphenation.references;
}

void hyphenationDictFree() {
  if (gHyphenation.dict && gLoader && gLoader->free) gLoader->free(gHyphenation.dict);
  std::free(gHyphenation.path);
  gHyphenation = {nullptr, nullptr, 0};
}

HyphenationDict* fpCurrentHyphenationDict() { return gHyphenation.dict; }

int fpHyphenationDictReferences() { return gHyphenation.references; }
