#include "core/base/hyphenation.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

struct LoadedHyphenation {
  HyphenationDict* dict;
  char* language;
  int references;
};

LoadedHyphenation gHyphenation = {nullptr, nullptr, 0};

// Hyphenation patterns belong to the editing engine; until it is part of the
// build no language can be loaded.
HyphenationDict* loadPatterns(const char* language) {
  trvSetError(kErrNotAvailable, "Hyphenation for '%s' is not available", language ? language : "");
  return nullptr;
}

}  // namespace

HyphenationDict* HyphenDict(const char* language) {
  if (gHyphenation.dict && language && std::strcmp(gHyphenation.language, language) == 0) {
    ++gHyphenation.references;
    return gHyphenation.dict;
  }
  hyphenationDictFree();
  HyphenationDict* dict = loadPatterns(language);
  if (!dict) return nullptr;
  gHyphenation = {dict, trvStrdup(language), 1};
  return dict;
}

void hyphenationDictRelease() {
  if (gHyphenation.references > 0) --gHyphenation.references;
}

void hyphenationDictFree() {
  std::free(gHyphenation.language);
  gHyphenation = {nullptr, nullptr, 0};
}
