/*
 * Keeps settings per font, such as flags, brackets, a hyphen and an output map, in a linked list
 * of entries keyed by wildcard patterns. A font name resolves through fontMapFind to the entry
 * with the longest matching pattern, and the getters, setters and text conversion work on that
 * entry. Answers are cached per name until a new entry is added. The map owns its entries, and the
 * output maps inside them are created, used and freed through the export services.
 */
#include "core/inputmap/input_map.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin_layers.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "core/text/wildcard.h"

// Export and analysis ask for the same few font names once per run of text;
// the wildcard walk over every entry is done once per name.
struct FontMapLookups {
  // The transparent hash, together with std::equal_to<>, lets find take a string_view, so a cached
  // name is found without building a std::string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using Found = std::unordered_map<std::string, FontMap*, NameHash, std::equal_to<>>;
  // A null value is an answer too: it records that no pattern matches the name.
  Found found;
  // The name asked for last (a key of `found`, whose nodes stay put), null
  // when none: runs ask for one name many times in a row, and comparing it
  // costs less than hashing it.
  const Found::value_type* last = nullptr;

  void clear() {
    found.clear();
    // Must go with the nodes, since it points into one of them.
    last = nullptr;
  }
};

namespace {

constexpr char16_t kDefaultHyphen = '-';

// The entry whose pattern matches the whole of `font` and is longest, in
// `best`; false when memory ran out on the way (the answer may be wrong).
bool fontMapSearch(const InputMap* map, const char* font, FontMap** best) {
  *best = nullptr;
  ScopedFree<char16_t> name(istrdupc(font));
  if (!name) return false;
  bool whole = true;
  for (FontMap* entry = map->entries; entry; entry = entry->next) {
    ScopedFree<char16_t> pattern(istrdupc(entry->pattern));
    // One failed conversion spoils the answer, because the skipped pattern might have been the
    // longest match; the caller then does not cache it.
    whole = whole && pattern;
    if (!pattern || !istrWildMatch(name.get(), pattern.get(), 1)) continue;
    // For "Courier-Bold", "Courier*" beats "C*". At equal length the entry nearer the head stays,
    // which is the one added later.
    if (!*best || std::strlen(entry->pattern) > std::strlen((*best)->pattern)) *best = entry;
  }
  return whole;
}

// fontMapSearch's answer, remembered per name while the entries stay; none
// without a map.
FontMap* fontMapFind(const InputMap* map, const char* font) {
  // Without a map the flag getters and trvInputMapGetHyphen fall back to their defaults.
  if (!map) return nullptr;
  FontMap* best = nullptr;
  try {
    // The cache is reached through a pointer, so even a lookup on a const map writes to it;
    // threads sharing a map must take turns.
    FontMapLookups* lookups = map->lookups;
    if (lookups) {
      if (lookups->last && lookups->last->first == font) return lookups->last->second;
      if (auto known = lookups->found.find(std::string_view(font)); known != lookups->found.end()) {
        lookups->last = &*known;
        return known->second;
      }
    }
    // A complete search is cached even when it found nothing; an incomplete one is returned but
    // tried again next time.
    if (fontMapSearch(map, font, &best) && lookups) lookups->last = &*lookups->found.emplace(font, best).first;
  } catch (const std::bad_alloc&) {
    fontMapSearch(map, font, &best);  // answered without remembering it
  }
  return best;
}

// Also releases half-built entries, whose unset pointers are null. It does not unlink the entry,
// so the caller must have taken it off the list or never linked it.
void fontMapFree(FontMap* entry) {
  std::free(entry->openBracket);
  std::free(entry->closeBracket);
  std::free(entry->pattern);
  if (entry->outputMap) trvExportServices()->outputMapFree(entry->outputMap);
  std::free(entry);
}

// A new entry for `pattern` at the head of the list; null with the error set
// (nothing is left in the list).
FontMap* fontMapCreate(InputMap* map, const char* pattern) {
  const TRVExportServices* services = trvExportServices();
  if (!services->outputMapCreate) {
    trvServiceMissing("The output map of the export library");
    return nullptr;
  }
  auto* entry = static_cast<FontMap*>(trvMalloc(sizeof(FontMap), "FontMap"));
  if (!entry) return nullptr;
  // Zeroing makes the flags 0, the hyphen unset and the pointers null, which fontMapFree needs if
  // a later step fails.
  std::memset(entry, 0, sizeof *entry);
  entry->pattern = trvStrdup(pattern);
  // Each step runs only if the one before succeeded, so the single test of outputMap below covers
  // all four allocations.
  entry->openBracket = entry->pattern ? istrdup(u"[") : nullptr;
  entry->closeBracket = entry->openBracket ? istrdup(u"]") : nullptr;
  entry->outputMap = entry->closeBracket ? services->outputMapCreate() : nullptr;
  if (!entry->outputMap) {
    fontMapFree(entry);
    return nullptr;
  }
  // Linked only when complete, so a failure above leaves the list as it was.
  entry->next = map->entries;
  map->entries = entry;
  // The new pattern may be a better match for names already cached, including those cached as
  // having none.
  if (map->lookups) map->lookups->clear();
  return entry;
}

// Reuses whichever entry matches, not just one with the same pattern: after the defaults, setting
// a flag for "Times-Bold" changes the "Times*" entry and so the other fonts that resolve to it.
FontMap* findOrCreate(InputMap* map, const char* font) {
  FontMap* entry = fontMapFind(map, font);
  return entry ? entry : fontMapCreate(map, font);
}

int setFlag(InputMap* map, const char* font, uint8_t FontMap::*flag, int value) {
  FontMap* entry = findOrCreate(map, font);
  if (!entry) return trvGetError();
  // Any non-zero value is stored as 1.
  entry->*flag = value ? 1 : 0;
  return 0;
}

int getFlag(const InputMap* map, const char* font, uint8_t FontMap::*flag, int none) {
  const FontMap* entry = fontMapFind(map, font);
  return entry ? entry->*flag : none;
}

// Replaces `*slot` by a copy of `text`: 0 or 4.
int replaceText(char16_t** slot, const char16_t* text) {
  // Copying before freeing keeps the old text when memory runs out, and lets `text` be the string
  // already in the slot.
  char16_t* copy = istrdup(text);
  if (!copy) return kErrOutOfMemory;
  std::free(*slot);
  *slot = copy;
  return 0;
}

// The order matters for the hyphens: trvInputMapSetHyphen does not create entries, so the flag
// calls for "Courier*" and "Times*" must come first.
int setDefaults(InputMap* map) {
  if (int rc = trvInputMapSetSymbol(map, "Symbol", 1)) return rc;
  if (int rc = trvInputMapSetSerif(map, "Times*", 1)) return rc;
  if (int rc = trvInputMapSetSymbol(map, "Zapf*Dingbats*", 1)) return rc;
  if (int rc = trvInputMapSetMonospace(map, "Courier*", 1)) return rc;
  if (int rc = trvInputMapSetSerif(map, "Courier*", 1)) return rc;
  if (int rc = trvInputMapSetPreserveLineBreaks(map, "Courier*", 1)) return rc;
  if (int rc = trvInputMapSetHyphen(map, "Courier*", kDefaultHyphen)) return rc;
  return trvInputMapSetHyphen(map, "Times*", kDefaultHyphen);
}

int mergeEntry(InputMap* map, const FontMap* other) {
  // This call also creates the entry if nothing matches the pattern yet, so the lookup below has
  // something to find. The remaining settings are then overwritten with those of `other`.
  if (int rc = trvInputMapSetIgnore(map, other->pattern, other->ignore)) return rc;
  FontMap* entry = fontMapFind(map, other->pattern);
  if (!entry) return trvGetError();
  entry->preserveLineBreaks = other->preserveLineBreaks;
  entry->symbol = other->symbol;
  entry->monospace = other->monospace;
  entry->serif = other->serif;
  entry->glyphNames = other->glyphNames;
  entry->hyphen = other->hyphen;
  // A null bracket in `other` keeps the one already here.
  if (other->openBracket)
    if (int rc = replaceText(&entry->openBracket, other->openBracket)) return rc;
  if (other->closeBracket)
    if (int rc = replaceText(&entry->closeBracket, other->closeBracket)) return rc;
  return trvExportServices()->outputMapMerge(entry->outputMap, other->outputMap);
}

}  // namespace

InputMap* trvInputMapCreate() {
  auto* map = static_cast<InputMap*>(trvMalloc(sizeof(InputMap), "InputMap"));
  if (!map) return nullptr;
  *map = {nullptr, u"[", u"]", new (std::nothrow) FontMapLookups};
  // The non-throwing new reports failure only by a null pointer, so the error is set by hand.
  if (!map->lookups) trvSetError(kErrOutOfMemory, "InputMap");
  if (!map->lookups || setDefaults(map) != 0) {
    // Works at any stage of set-up: the list may be empty or partly filled, and deleting null
    // lookups does nothing.
    trvInputMapFree(map);
    return nullptr;
  }
  return map;
}

void trvInputMapFree(InputMap* map) {
  if (!map) return;
  while (FontMap* entry = map->entries) {
    // The head moves on before the entry is freed, since its next pointer is gone afterwards.
    map->entries = entry->next;
    fontMapFree(entry);
  }
  delete map->lookups;
  std::free(map);
}

int trvInputMapSetIgnore(InputMap* map, const char* font, int flag) {
  return setFlag(map, font, &FontMap::ignore, flag);
}
int trvInputMapSetPreserveLineBreaks(InputMap* map, const char* font, int flag) {
  return setFlag(map, font, &FontMap::preserveLineBreaks, flag);
}
int trvInputMapSetSymbol(InputMap* map, const char* font, int flag) {
  return setFlag(map, font, &FontMap::symbol, flag);
}
int trvInputMapSetMonospace(InputMap* map, const char* font, int flag) {
  return setFlag(map, font, &FontMap::monospace, flag);
}
int trvInputMapSetSerif(InputMap* map, const char* font, int flag) {
  return setFlag(map, font, &FontMap::serif, flag);
}

int trvInputMapGetIgnore(const InputMap* map, const char* font) {
  // The editor's own edit font never holds document text.
  if (std::strcmp(font, "EditControl") == 0) return 1;
  return getFlag(map, font, &FontMap::ignore, 0);
}
int trvInputMapGetPreserveLineBreaks(const InputMap* map, const char* font) {
  return getFlag(map, font, &FontMap::preserveLineBreaks, 0);
}
int trvInputMapGetSymbol(const InputMap* map, const char* font) { return getFlag(map, font, &FontMap::symbol, 0); }
int trvInputMapGetGlyphNames(const InputMap* map, const char* font) {
  return getFlag(map, font, &FontMap::glyphNames, 0);
}
int trvInputMapGetMonospace(const InputMap* map, const char* font) {
  // -1 means that no entry covers the font, as distinct from an entry that says 0;
  // trvInputMapGetSerif does the same.
  return getFlag(map, font, &FontMap::monospace, -1);
}
int trvInputMapGetSerif(const InputMap* map, const char* font) { return getFlag(map, font, &FontMap::serif, -1); }

int trvInputMapGetBrackets(const InputMap* map, const char* font, const char16_t** open, const char16_t** close) {
  // The strings returned stay owned by the entry or the map, so the caller must not free them. The
  // fallback reads the map's own brackets, so `map` must not be null here.
  const FontMap* entry = fontMapFind(map, font);
  *open = entry ? entry->openBracket : map->defaultOpenBracket;
  *close = entry ? entry->closeBracket : map->defaultCloseBracket;
  return 0;
}

OutputMap* trvInputMapGetOutputMap(const InputMap* map, const char* font) {
  const FontMap* entry = fontMapFind(map, font);
  // The entry keeps ownership of the output map.
  return entry ? entry->outputMap : nullptr;
}

int trvInputMapSetHyphen(InputMap* map, const char* font, char16_t hyphen) {
  FontMap* entry = fontMapFind(map, font);
  if (!entry) return trvSetError(kErrNoSuchObject, "Font Map: '%s'", font);
  // A hyphen of 0 selects the default '-'.
  entry->hyphen = hyphen ? hyphen : kDefaultHyphen;
  return 0;
}

char16_t trvInputMapGetHyphen(const InputMap* map, const char* font) {
  const FontMap* entry = fontMapFind(map, font);
  // An entry whose hyphen was never set holds 0 and gives the default as well.
  return entry && entry->hyphen ? entry->hyphen : kDefaultHyphen;
}

int trvInputMapSetTable(InputMap* map, const char* font, int code, const char16_t* text) {
  FontMap* entry = findOrCreate(map, font);
  if (!entry) {
    // Names this function in the out-of-memory message; other errors keep the text they were
    // raised with.
    if (trvGetError() == kErrOutOfMemory) trvSetError(kErrOutOfMemory, "trvInputMapSetTable");
    return trvGetError();
  }
  return trvExportServices()->outputMapSet(entry->outputMap, code, text);
}

int trvInputMapLookup(const InputMap* map, const char* font, int code, char16_t* out, int size) {
  const FontMap* entry = fontMapFind(map, font);
  // -1 when no entry covers the font; otherwise the export service's own result.
  return entry ? trvExportServices()->outputMapLookup(entry->outputMap, code, out, size) : -1;
}

// Takes one of three routes: an ignored font yields empty text, a font with an entry goes through
// its output map, and any other font has its text copied unchanged.
int trvInputMapRun(const InputMap* map, const char* font, char16_t* out, const char16_t* end, const char16_t* text) {
  const FontMap* entry = fontMapFind(map, font);
  if (entry && entry->ignore) {
    // A buffer without room is left untouched, and the result is still 0.
    if (out < end) *out = 0;
    return 0;
  }
  if (entry) return trvExportServices()->outputMapText(entry->outputMap, out, end, text);
  const std::size_t length = istrlen(text);
  // `end` is one past the buffer and must not lie before `out`. The terminator needs a place as
  // well: three characters need four units, though 3 is returned.
  if (static_cast<std::size_t>(end - out) < length + 1) {
    trvSetError(kErrBufferTooSmall, "trvInputMapRun");
    return -1;
  }
  istrcpy(out, text);
  return static_cast<int>(length);
}

int trvInputMapMerge(InputMap* map, const InputMap* other) {
  // Stops at the first failure, and entries merged before it stay merged.
  for (const FontMap* entry = other->entries; entry; entry = entry->next)
    if (int rc = mergeEntry(map, entry)) return rc;
  return 0;
}
