/*
 * Keeps the store as linked lists in which sections, entries and their texts are separate
 * allocations. Each setter makes its own 16-bit copy of the value and passes it to
 * prefsSectionPut, which makes the section if needed and hands the copy on to be appended as an
 * entry. The getters share one lookup, and numbers and flags are stored as text and interpreted
 * anew at each read.
 */
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/text_utils.h"
#include "core/prefs/prefs.h"
#include "core/prefs/prefs_internal.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"

namespace {

char* copyText(const char* text, std::size_t length, const char* tag) {
  auto* copy = static_cast<char*>(trvMalloc(length + 1, tag));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

void freeEntry(PrefsSectionEntry* entry) {
  std::free(entry->key);
  std::free(entry->value);
  std::free(entry);
}

void freeSection(PrefsSection* section) {
  // The entry is unlinked before it is freed, as its next pointer is gone afterwards.
  while (PrefsSectionEntry* entry = section->entries) {
    section->entries = entry->next;
    freeEntry(entry);
  }
  std::free(section->name);
  std::free(section);
}

bool keysEqual(const char* a, const char* b) { return trvStricmp(a, b) == 0; }

// Sections named FILT... keep every value set under a key (filter lists).
bool keepsRepeats(const PrefsSection* section) { return std::strncmp(section->name, "FILT", 4) == 0; }

// Removing the first match is enough: where repeats are not kept, each set removes the old entry
// before adding one, so a key occurs at most once. Walking the links rather than the entries lets
// the first entry be removed like any other.
void removeKey(PrefsSection* section, const char* key) {
  for (PrefsSectionEntry** link = &section->entries; *link; link = &(*link)->next) {
    if (keysEqual((*link)->key, key)) {
      PrefsSectionEntry* gone = *link;
      *link = gone->next;
      freeEntry(gone);
      return;
    }
  }
}

int appendEntry(PrefsSection* section, const char* key, char16_t* value) {
  // Both allocations come before anything is removed, so running out of memory leaves the old
  // entry untouched.
  auto* entry = static_cast<PrefsSectionEntry*>(trvMalloc(sizeof(PrefsSectionEntry), "Prefs Section Entry"));
  char* keyCopy = entry ? copyText(key, std::strlen(key), "Prefs Section Entry") : nullptr;
  if (!keyCopy) {
    std::free(entry);
    std::free(value);
    return kErrOutOfMemory;
  }
  // The new entry goes to the end, not to the old one's place: with A=1 and B=2, setting "a" to 3
  // leaves B=2, a=3, in the new spelling.
  if (!keepsRepeats(section)) removeKey(section, key);
  *entry = {keyCopy, value, nullptr};
  PrefsSectionEntry** link = &section->entries;
  while (*link) link = &(*link)->next;
  *link = entry;
  return 0;
}

// A null store, a missing section and a null key all count as not found. Where a key repeats, the
// entry set first is returned.
const PrefsSectionEntry* findEntry(const Prefs* prefs, const char* section, const char* key) {
  const PrefsSection* found = prefs ? prefsFindSection(prefs, section) : nullptr;
  if (!found || !key) return nullptr;
  for (const PrefsSectionEntry* entry = found->entries; entry; entry = entry->next)
    if (keysEqual(entry->key, key)) return entry;
  return nullptr;
}

const char16_t* skipBlanks(const char16_t* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

// The decimal number at the start of `text` (sign allowed); false when none.
bool readDecimal(const char16_t* text, int* value) {
  std::string digits;
  // Stops at the first unit outside ASCII, since narrowing could turn it into a digit: 0x0131
  // would become '1'. At most 99 characters are looked at.
  for (const char16_t* at = text; *at && *at < 128 && digits.size() < 99; ++at) digits += static_cast<char>(*at);
  const char* begin = digits.c_str();
  // from_chars accepts a leading '-' but not a '+'.
  if (*begin == '+') ++begin;
  // Text after the number is ignored, so "12pt" gives 12. A number too large for int counts as
  // none.
  return std::from_chars(begin, digits.c_str() + digits.size(), *value).ec == std::errc();
}

}  // namespace

char16_t* prefsBytesToIstr(const char* bytes, std::size_t length) {
  auto* value = static_cast<char16_t*>(trvMalloc((length + 1) * sizeof(char16_t), "Prefs value"));
  if (!value) return nullptr;
  // Going through unsigned char keeps bytes from 128 up positive: 0xE9 becomes 0x00E9, where a
  // signed char would give 0xFFE9.
  for (std::size_t i = 0; i < length; ++i) value[i] = static_cast<unsigned char>(bytes[i]);
  value[length] = 0;
  return value;
}

PrefsSection* prefsFindSection(const Prefs* prefs, const char* name) {
  for (PrefsSection* section = prefs->sections; section; section = section->next)
    if (std::strcmp(section->name, name) == 0) return section;
  return nullptr;
}

int prefsEnsureSection(Prefs* prefs, const char* name, std::size_t length) {
  // The name may be a piece of a longer text without a zero after it, so a terminated copy is made
  // for the comparison.
  std::string wanted(name, length);
  if (prefsFindSection(prefs, wanted.c_str())) return 0;
  auto* section = static_cast<PrefsSection*>(trvMalloc(sizeof(PrefsSection), "Prefs Section"));
  char* nameCopy = section ? copyText(name, length, "Prefs Section") : nullptr;
  if (!nameCopy) {
    std::free(section);
    return kErrOutOfMemory;
  }
  *section = {nameCopy, nullptr, prefs->sections};
  prefs->sections = section;
  return 0;
}

Prefs* prefsCreate(const char* owner, int version) {
  auto* prefs = static_cast<Prefs*>(trvMalloc(sizeof(Prefs), "Prefs structure"));
  if (!prefs) return nullptr;
  const char* ownerText = owner ? owner : "";
  *prefs = {version, copyText(ownerText, std::strlen(ownerText), "Prefs structure"),
            copyText("", 0, "Prefs structure"), nullptr};
  // Both texts are checked only once every field is set, so prefsFree can take the half-made
  // store: it finds no sections, and freeing a null text does nothing.
  if (!prefs->owner || !prefs->sourcePath) {
    prefsFree(prefs);
    return nullptr;
  }
  return prefs;
}

void prefsFree(Prefs* prefs) {
  if (!prefs) return;
  while (PrefsSection* section = prefs->sections) {
    prefs->sections = section->next;
    freeSection(section);
  }
  std::free(prefs->owner);
  std::free(prefs->sourcePath);
  std::free(prefs);
}

// Owns the value from the call on, so each path that does not store it frees it. A null key only
// makes sure that the section exists.
int prefsSectionPut(const char* section, Prefs* prefs, const char* key, char16_t* value) {
  if (int rc = prefsEnsureSection(prefs, section, std::strlen(section))) {
    std::free(value);
    return rc;
  }
  if (!key) {
    std::free(value);
    return 0;
  }
  // The section is certain to be found, as the step above made it or found it.
  return appendEntry(prefsFindSection(prefs, section), key, value);
}

int prefsSetString(Prefs* prefs, const char* section, const char* key, const char* value) {
  if (!value) return 0;
  char16_t* copy = prefsBytesToIstr(value, std::strlen(value));
  return copy ? prefsSectionPut(section, prefs, key, copy) : kErrOutOfMemory;
}

int prefsSetIstr(Prefs* prefs, const char* section, const char* key, const char16_t* value) {
  if (!value) return 0;
  // Copied before the store changes, so a value obtained from prefsGetIstr can be set again under
  // its own key.
  char16_t* copy = istrdup(value);
  return copy ? prefsSectionPut(section, prefs, key, copy) : kErrOutOfMemory;
}

int prefsSetInt(Prefs* prefs, const char* section, const char* key, int value) {
  // The longest int, "-2147483648", takes 11 characters, which leaves room for the zero.
  char text[16];
  *std::to_chars(text, text + sizeof text - 1, value).ptr = 0;
  return prefsSetString(prefs, section, key, text);
}

int prefsSetBool(Prefs* prefs, const char* section, const char* key, int value) {
  return prefsSetString(prefs, section, key, value ? "true" : "false");
}

const char16_t* prefsGetIstr(const Prefs* prefs, const char* section, const char* key) {
  const PrefsSectionEntry* entry = findEntry(prefs, section, key);
  // This pointer goes stale when the key is set again in a section that does not keep repeats,
  // because the old entry is freed.
  return entry ? entry->value : nullptr;
}

char* prefsGetString(const Prefs* prefs, const char* section, const char* key) {
  const char16_t* value = prefsGetIstr(prefs, section, key);
  return value ? istrtocAlloc(value) : nullptr;
}

int prefsGetInt(const Prefs* prefs, const char* section, const char* key) {
  const char16_t* value = prefsGetIstr(prefs, section, key);
  int number = 0;
  // A stored 0 cannot be told from a missing key or an unreadable value.
  return value && readDecimal(skipBlanks(value), &number) ? number : 0;
}

int prefsGetBool(const Prefs* prefs, const char* section, const char* key) {
  const char16_t* value = prefsGetIstr(prefs, section, key);
  if (!value) return 0;
  value = skipBlanks(value);
  // The number is returned as it is, so "7" gives 7 and not 1. A sign is not a digit: "-1" goes on
  // to the comparison below and gives 0.
  if (*value >= '0' && *value <= '9') return prefsGetInt(prefs, section, key);
  return istrcasecmp(value, u"true") == 0 ? 1 : 0;
}
