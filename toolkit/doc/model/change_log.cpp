// The change log: one entry per editing session in the catalog's private
// dictionary, read back for the change-log dialog.
#include "doc/model/change_log.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_date.h"
#include "core/text/pdf_string.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_record.h"

namespace {

int putString(FPDoc* doc, FPDict* dict, const char* key, const std::string& text) {
  FPSTRING* string = fpStringCreate(doc->mainChain, text.data(), static_cast<uint32_t>(text.size()));
  if (!string) return trvGetError();
  FPObj value = fpObjMakeString(string);
  return fpDictPutKey(dict, key, &value);
}

// The change log, made as [null] when the private dictionary has none.
FPArray* changesOrNew(FPDoc* doc, FPDict* privateDict) {
  if (FPArray* changes = fpDocGetChanges(doc)) return changes;
  FPArray* created = fpArrayCreate(doc, 1);
  if (!created) return nullptr;
  FPObj value = fpObjMakeArray(created);
  return fpDictPutKey(privateDict, "Changes", &value) == 0 ? created : nullptr;
}

// This session's entry: an existing dictionary, else a new indirect one
// stamped with the date and the user, put in its place.
FPDict* sessionEntry(FPDoc* doc, FPArray* changes, int32_t index) {
  // Missing places are filled with null so that the entry lands at its own index: for index 2 in
  // an array of one element, two nulls are appended.
  while (fpArrayCount(changes) <= index) {
    if (fpArrayAppend(changes, fpObjNull()) != 0) return nullptr;
  }
  FPObj* element = fpArrayGetObj(changes, index);
  // An entry already there keeps its first date and user; a later call in the same session only
  // updates its pages.
  if (FPDict* existing = fpObjResolveDict(doc, element)) return existing;
  FPDict* entry = fpDocNewDictObj(doc);
  // The entry is filled in before it is put into the array, so a failure here leaves the place as
  // it was.
  if (!entry || fpDictSetModDate(entry) != 0 || putString(doc, entry, "User", fpGetUserName()) != 0) return nullptr;
  FPObj reference = fpObjMakeRef(entry->ownKey);
  return fpArrayPutObj(changes, index, &reference) == 0 ? entry : nullptr;
}

// The pages of `listed` (sorted, each once) and the loaded modified pages,
// ascending, each once.
std::vector<int32_t> mergePages(FPDoc* doc, std::vector<int32_t> listed) {
  // The merge below walks the list once from front to back, so it must be ascending and without
  // repeats.
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  // With listed pages 1 and 4, pages 1 and 2 modified and a page count of 4, the loop gives 1, 2
  // and the tail adds 4. Page 1 is not repeated because it is already last in the result.
  std::vector<int32_t> merged;
  std::size_t next = 0;
  for (int32_t k = 0; k < doc->pageCount; ++k) {
    while (next < listed.size() && listed[next] <= k) merged.push_back(listed[next++]);
    // The page table, or a single page in it, may be null; such pages count as unmodified.
    const FPPage* page = doc->pages ? doc->pages[k] : nullptr;
    bool modified = page && page->modified;
    if (modified && (merged.empty() || merged.back() != k)) merged.push_back(k);
  }
  // What remains are listed indexes at or past the page count; they are kept.
  merged.insert(merged.end(), listed.begin() + static_cast<std::ptrdiff_t>(next), listed.end());
  return merged;
}

void appendNumber(std::string* text, int32_t n) {
  // An int32_t needs at most 11 characters, sign included, so the conversion cannot run out of
  // room.
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  text->append(digits, result.ptr);
}

// "a-b" for each run of consecutive numbers, "a" for a single one, counted
// from 1 and joined by commas.
std::string runsText(const std::vector<int32_t>& pages) {
  // Pages 0, 1, 2, 4 give "1-3,5": the first run ends at index 2, and the next one starts at index
  // 3 and stands alone.
  std::string text;
  for (std::size_t i = 0; i < pages.size();) {
    std::size_t end = i;
    while (end + 1 < pages.size() && pages[end + 1] == pages[end] + 1) ++end;
    if (!text.empty()) text += ',';
    appendNumber(&text, pages[i] + 1);
    if (end > i) {
      text += '-';
      appendNumber(&text, pages[end] + 1);
    }
    i = end + 1;
  }
  return text;
}

// The next number of the text from `*p` on, or -1 when none is left; `*p`
// moves past it.
int64_t nextNumber(const char** p) {
  while (**p && (**p < '0' || **p > '9')) ++*p;
  // Digits never produce a negative value, so -1 is free to mean the end of the text.
  if (!**p) return -1;
  int64_t value = 0;
  // The value is capped at INT32_MAX after each digit, so a digit string of any length cannot
  // overflow the 64-bit arithmetic.
  for (; **p >= '0' && **p <= '9'; ++*p) value = std::min<int64_t>(value * 10 + (**p - '0'), INT32_MAX);
  return value;
}

// A C text of the entry's string under `key`, cut at `size` bytes: empty
// without one. `*found` tells whether there is one.
std::string entryString(FPArray* changes, int32_t index, const char* key, bool* found) {
  FPObj* value = fpDocGetChangeEntryValue(changes, index, key, kObjString);
  *found = value != nullptr;
  if (!value) return {};
  const FPSTRING* string = value->v.string;
  std::string text(reinterpret_cast<const char*>(string->bytes), string->length);
  // The text ends at its first zero byte, so its size agrees with what a C reader of the copied
  // buffer sees.
  return text.substr(0, text.find('\0'));
}

void copyCut(char* buffer, std::size_t size, const std::string& text) {
  if (!buffer || size == 0) return;
  // One byte is kept for the terminator, so the result is always terminated, even when cut.
  std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

}  // namespace

FPArray* fpDocGetChanges(FPDoc* doc) {
  if (!doc) return nullptr;
  FPDict* privateDict = fpDictFindDict(doc->catalog, "Folvo");
  return fpDictFindArray(privateDict, "Changes");
}

// Goes from the private dictionary to the Changes array to this session's entry, creating the last
// two when needed. The pages the entry already lists are read back and merged with the loaded
// modified ones, so calling it again in a session adds pages and drops none that are within the
// page count.
int fpDocAddChangeInfo(FPDoc* doc) {
  FPDict* privateDict = fpDocGetPrivateDict(doc);
  if (!privateDict) return trvGetError() ? trvGetError() : trvSetError(kErrInvalidArgument, "fpDocAddChangeInfo: no catalog");
  // Change ids count from 1 and array places from 0, so id 1 owns place 0.
  if (doc->changeId < 1) return trvSetError(kErrOutOfRange, "fpDocAddChangeInfo: change id %d", doc->changeId);
  FPArray* changes = changesOrNew(doc, privateDict);
  FPDict* entry = changes ? sessionEntry(doc, changes, doc->changeId - 1) : nullptr;
  if (!entry) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "fpDocAddChangeInfo");
  int32_t count = 0;
  int32_t* pages = nullptr;
  FPObj* listed = fpDictFind(entry, "Pages", kObjString);
  if (listed) {
    std::string text(reinterpret_cast<const char*>(listed->v.string->bytes), listed->v.string->length);
    pages = makeArrayFromChangeList(text.c_str(), doc->pageCount, &count);
    // Null is also the answer for a text that names no usable page, so only the out-of-memory
    // error stops the update.
    if (!pages && count == 0 && trvGetError() == kErrOutOfMemory) return kErrOutOfMemory;
  }
  int rc = fpDocWritePagesList(doc, entry, pages, count);
  std::free(pages);
  return rc;
}

// Turns one-based page numbers and ranges into zero-based indexes: "1-3,5" with four pages gives
// 0, 1, 2, and the 5 is dropped. Order and repeats stay as in the text, which mergePages later
// sorts out. The caller releases the array with free.
int32_t* makeArrayFromChangeList(const char* text, int32_t pageCount, int32_t* countOut) {
  *countOut = 0;
  std::vector<int32_t> pages;
  const char* p = text ? text : "";
  for (int64_t first = nextNumber(&p); first >= 0; first = nextNumber(&p)) {
    int64_t last = first;
    // Only a dash directly after the number makes a range. With no number after it, as in "2-" at
    // the end of the text, the page stands alone.
    if (*p == '-') {
      ++p;
      int64_t end = nextNumber(&p);
      if (end >= 0) last = end;
    }
    // Clamping to the document's pages also bounds the work for a huge range. A reversed range
    // such as "5-3" adds nothing.
    for (int64_t n = std::max<int64_t>(first, 1); n <= std::min<int64_t>(last, pageCount); ++n) {
      pages.push_back(static_cast<int32_t>(n - 1));
    }
  }
  // An empty result and a failed allocation both return null with a count of 0; only the error
  // state tells them apart.
  if (pages.empty()) return nullptr;
  auto* array = static_cast<int32_t*>(trvMalloc(pages.size() * sizeof(int32_t), "makeArrayFromChangeList"));
  if (!array) return nullptr;
  std::copy(pages.begin(), pages.end(), array);
  *countOut = static_cast<int32_t>(pages.size());
  return array;
}

int fpDocWritePagesList(FPDoc* doc, FPDict* entry, const int32_t* pages, int32_t count) {
  std::vector<int32_t> listed;
  if (pages && count > 0) listed.assign(pages, pages + count);
  std::vector<int32_t> merged = mergePages(doc, std::move(listed));
  // With nothing listed and nothing modified, the entry is left without a new Pages text, and this
  // counts as success.
  if (merged.empty()) return 0;
  return putString(doc, entry, "Pages", runsText(merged));
}

FPObj* fpDocGetChangeEntryValue(FPArray* changes, int32_t index, const char* key, uint8_t type) {
  if (!changes || index < 0 || index >= fpArrayCount(changes)) return nullptr;
  // References are resolved through the document that owns the array, so callers need not pass
  // one.
  FPDict* entry = fpObjResolveDict(changes->owner, fpArrayGetObj(changes, index));
  FPObj* value = entry ? fpDictFind(entry, key) : nullptr;
  // kObjNull as the wanted type accepts a value of any type.
  return value && (type == kObjNull || value->type == type) ? value : nullptr;
}

void fpDocGetChangeUser(char* buffer, std::size_t size, FPArray* changes, int32_t index) {
  bool found = false;
  std::string user = entryString(changes, index, "User", &found);
  // The placeholder is for an entry whose User text is present but empty; a missing entry or key
  // gives an empty text.
  copyCut(buffer, size, found && user.empty() ? "(unknown)" : user);
}

void fpDocGetChangeDate(char* buffer, std::size_t size, FPArray* changes, int32_t index) {
  bool found = false;
  std::string date = entryString(changes, index, "ModDate", &found);
  // The buffer is emptied first, so an entry without a date leaves an empty text, not old
  // contents.
  copyCut(buffer, size, "");
  if (found) pdfDateFormat(buffer, size, "%c", date.c_str());
}

int32_t fpDocGetChangeString(char* buffer, int32_t size, FPArray* changes, int32_t index, const char* key) {
  // Five bytes is the least that holds one character, the three dots and the terminator.
  if (!buffer || size < 5) return 0;
  bool found = false;
  std::string text = entryString(changes, index, key, &found);
  if (static_cast<int32_t>(text.size()) < size) {
    copyCut(buffer, static_cast<std::size_t>(size), text);
    return static_cast<int32_t>(std::strlen(buffer));
  }
  // A size of 10 keeps six characters and adds "...", nine in all, which leaves the last byte for
  // the terminator.
  copyCut(buffer, static_cast<std::size_t>(size), text.substr(0, static_cast<std::size_t>(size) - 4) + "...");
  return size - 4;
}
