/*
 * Copies the entries of a font's dictionaries before a trim and puts them back when the save
 * fails. Keep appends one record per font; Restore hands each recorded dictionary to RestoreDict,
 * releases the raw font, relinks the installed list's entry and empties the records. Dictionaries
 * are held by pointer, so they must stay alive until Restore has run.
 */
#include "doc/write/font_trim_backup_internal.h"

#include <algorithm>
#include <new>
#include <set>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/parser/xref.h"
#include "fonts/font/font_raw.h"
#include "fonts/list/system_fonts.h"

namespace {

// The dictionaries a trim may change: the font's own, a Type 0 font's
// descendant and the descriptor.
std::vector<FPDict*> trimmedDicts(FPFont* font) {
  std::vector<FPDict*> dicts{font->dict};
  FPDict* holder = font->dict;
  if (FPArray* descendants = fpDictFindArray(font->dict, "DescendantFonts")) {
    FPDict* first = fpArrayCount(descendants) == 1 ? fpObjResolveDict(font->dict->owner, fpArrayGetObj(descendants, 0))
                                                   : nullptr;
    // The descriptor is then looked up in the descendant, giving three dictionaries for a Type 0
    // font and two for a simple one. An array without exactly one element leaves the font's own
    // dictionary as the holder.
    if (first) dicts.push_back(holder = first);
  }
  if (FPDict* descriptor = fpDictFindDict(holder, "FontDescriptor")) dicts.push_back(descriptor);
  return dicts;
}

template <typename Visit>
void eachEntry(FPDictEntry* entry, const Visit& visit) {
  if (!entry) return;
  eachEntry(entry->left, visit);
  visit(*entry);
  eachEntry(entry->right, visit);
}

// A difference between values that are not references deletes nothing in RestoreDict, as all saved
// entries are put back anyway.
bool sameValue(const FPObj& a, const FPObj& b) {
  if (a.type != b.type) return false;
  return a.type == kObjRef ? a.v.key == b.v.key : a.v.ptr == b.v.ptr;
}

}  // namespace

bool FontTrimBackup::Keep(FPFont* font) {
  if (!font || !font->dict) return false;
  try {
    SavedFont saved{font, {}};
    for (FPDict* dict : trimmedDicts(font)) {
      SavedDict kept{dict, {}};
      eachEntry(dict->entries, [&](const FPDictEntry& entry) { kept.entries.push_back({entry.key, entry.value}); });
      saved.dicts.push_back(std::move(kept));
    }
    int32_t count = 0;
    // The list's address is kept with the index, so that Restore can tell whether the index still
    // refers to the same list.
    installedList_ = fpSystemFontListPeek(&count);
    for (int32_t k = 0; installedList_ && k < count; ++k) {
      if (installedList_[k].fontDict != font->dict) continue;
      saved.installed = k;
      saved.entry = installedList_[k];
    }
    // Added last, so that running out of memory earlier leaves no half-filled record for Restore
    // to act on.
    fonts_.push_back(std::move(saved));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The entries as they were; a stream reference the trim put in place of
// another is the trim's own object, deleted.
void FontTrimBackup::RestoreDict(FPDoc* doc, const SavedDict& saved) {
  std::set<FPObjKey> keptObjects;
  for (const Entry& entry : saved.entries)
    if (entry.value.type == kObjRef) keptObjects.insert(entry.value.v.key);
  // Collected first, because removing keys during the walk would change the tree being walked.
  std::vector<Entry> now;
  eachEntry(saved.dict->entries, [&](const FPDictEntry& entry) { now.push_back({entry.key, entry.value}); });
  for (const Entry& current : now) {
    const auto before = std::find_if(saved.entries.begin(), saved.entries.end(),
                                     [&](const Entry& entry) { return entry.key == current.key; });
    if (before != saved.entries.end() && sameValue(before->value, current.value)) continue;
    // If a key held object 12 and now holds 40, then 40 is deleted and the last loop puts 12 back.
    // An object that any saved entry names is spared, even under another key.
    if (current.value.type == kObjRef && !keptObjects.count(current.value.v.key))
      fpDocDeleteObj(doc, current.value.v.key);
    if (before == saved.entries.end()) fpDictRemoveKey(saved.dict, current.key);
  }
  for (const Entry& entry : saved.entries) fpDictPut(saved.dict, entry.key, &entry.value);
}

void FontTrimBackup::Restore(FPDoc* doc) {
  if (fonts_.empty()) return;
  // The save's error is the one to tell.
  const int code = trvGetError();
  // An own copy, as the calls below may set errors of their own.
  const std::string message = trvGetErrorMsg();
  int32_t count = 0;
  FontList* list = fpSystemFontListPeek(&count);
  for (const SavedFont& saved : fonts_) {
    for (const SavedDict& dict : saved.dicts) RestoreDict(doc, dict);
    fpFontReleaseRawFont(doc, doc->fonts, saved.font);
    // The trim made the installed font's entry forget the dictionary.
    if (saved.installed < 0 || list != installedList_ || saved.installed >= count) continue;
    FontList& entry = list[saved.installed];
    // An entry that has a dictionary again is left alone.
    if (entry.fontDict) continue;
    entry.fontDict = saved.entry.fontDict;
    entry.font = saved.entry.font;
    entry.usedCodes = saved.entry.usedCodes;
  }
  fonts_.clear();
  trvSetError(code, "%s", message.c_str());
}
