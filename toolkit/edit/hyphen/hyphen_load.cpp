// A dictionary built from the sections of a hyphenation file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "edit/hyphen/hyphen_file_internal.h"

namespace {

void* allocate(std::size_t count, std::size_t size, const char* tag) {
  // The product is tested by division, because multiplying first could wrap round to a small
  // block. `size` must not be 0.
  if (count > SIZE_MAX / size) {
    trvSetError(kErrOutOfMemory, "%s", tag);
    return nullptr;
  }
  return trvMalloc(count * size, tag);
}

void* zeroed(std::size_t count, std::size_t size, const char* tag) {
  void* block = allocate(count, size, tag);
  if (block) std::memset(block, 0, count * size);
  return block;
}

// The length comes first so that patterns of one length stand together; firstOfLength and the
// binary search in each length's range depend on it.
bool patternBefore(const HyphenEntry& a, const HyphenEntry& b) {
  if (a.count != b.count) return a.count < b.count;
  return compareHyphenLetters(a.letters, b.letters) < 0;
}

bool lettersBefore(const HyphenEntry& a, const HyphenEntry& b) { return compareHyphenLetters(a.letters, b.letters) < 0; }

// The entries of a section's tokens, sorted, in an array of their own
// (each entry is cleared as its token is parsed); false without memory.
bool buildEntries(const std::string& text, bool (*parse)(const std::string&, HyphenEntry*),
                  bool (*before)(const HyphenEntry&, const HyphenEntry&), HyphenEntry** out, int32_t* count) {
  const std::vector<std::string> tokens = hyphenTokens(text);
  *out = nullptr;
  *count = 0;
  if (tokens.empty()) return true;
  // There is room for each token, so refused tokens merely leave unused entries at the end,
  // outside `count`.
  auto* entries = static_cast<HyphenEntry*>(allocate(tokens.size(), sizeof(HyphenEntry), "allocateHyphenEntry"));
  if (!entries) return false;
  int32_t n = 0;
  // A refused token does not advance `n`, so whatever it wrote is cleared and overwritten by the
  // next token.
  for (const std::string& token : tokens)
    if (parse(token, &entries[n])) ++n;
  std::sort(entries, entries + n, before);
  *out = entries;
  *count = n;
  return true;
}

// parsePatternToken takes its token by value in order to rewrite it; this wrapper gives it the
// signature buildEntries expects.
bool parsePattern(const std::string& token, HyphenEntry* entry) { return parsePatternToken(token, entry); }

// Needs the patterns sorted. With letter counts 2, 2, 4 the table starts -1, 0, -1, 2, -2, and the
// remaining slots stay -1.
void buildFirstOfLength(HyphenationDict* dict) {
  std::fill(std::begin(dict->firstOfLength), std::end(dict->firstOfLength), -1);
  int32_t longest = 0;
  // Walking backwards lets the lowest index of each length be written last and so remain.
  for (int32_t i = dict->patternCount - 1; i >= 0; --i) {
    const int32_t length = dict->patterns[i].count;
    dict->firstOfLength[length - 1] = i;
    longest = std::max(longest, length);
  }
  // With no patterns this marks slot 0. Patterns of the full 255 letters leave no slot for the
  // mark, so readers of the table must also stop at its end.
  if (longest < kHyphenLengths) dict->firstOfLength[longest] = -2;
}

HyphenationDict* loadForEngine(const char* path) { return loadHyphenationDict(path); }

// Static storage keeps the table's address valid for as long as the loader is registered.
const HyphenationLoader kLoader = {loadForEngine, freeHyphenationDict};

}  // namespace

HyphenationDict* loadHyphenationDict(const char* path) {
  HyphenSections sections;
  // The reader has already set the error; nothing has been allocated for the dictionary yet.
  if (loadMergeRemoveComments(path, &sections) != 0) return nullptr;
  // Clearing matters for the failure path below: arrays not yet built are null, so
  // freeHyphenationDict can release a half-built dictionary.
  auto* dict = static_cast<HyphenationDict*>(zeroed(1, sizeof(HyphenationDict), "loadHyphenationDict"));
  if (!dict) {
    trvSetError(kErrOutOfMemory, "Could not allocate memory for hyphens");
    return nullptr;
  }
  if (!buildEntries(sections.patterns, parsePattern, patternBefore, &dict->patterns, &dict->patternCount) ||
      !buildEntries(sections.exceptions, parseExceptionToken, lettersBefore, &dict->exceptions,
                    &dict->exceptionCount)) {
    freeHyphenationDict(dict);
    // Set after the cleanup, this gives one message whichever of the two arrays could not be
    // allocated.
    trvSetError(kErrOutOfMemory, "Could not allocate memory for hyphens");
    return nullptr;
  }
  buildFirstOfLength(dict);
  return dict;
}

void freeHyphenationDict(HyphenationDict* dict) {
  if (!dict) return;
  std::free(dict->patterns);
  std::free(dict->exceptions);
  std::free(dict);
}

void fpHyphenRegisterLoader() { fpSetHyphenationLoader(&kLoader); }

void fpHyphenUnregisterLoader() { fpSetHyphenationLoader(nullptr); }
