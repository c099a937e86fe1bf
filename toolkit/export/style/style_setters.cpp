// Setting and reading a style's texts and switches.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/char_class.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "export/roles/entity.h"
#include "export/style/section_entry.h"
#include "export/style/trv_style.h"

namespace {

// The role that a section's texts are also given, or null.
const char* sectionRole(int section) {
  switch (section) {
    case kSectionHeadline: return "Headline";
    case kSectionCaption: return "Caption";
    case kSectionStoryText: return "Text";
    case kSectionByline: return "Byline";
    default: return nullptr;
  }
}

// Gives the role the open and close texts with an empty text between them, then marks it
// mergeable. It stops at the first step that fails, and the earlier steps stay done.
int setRoleTexts(const char* role, const char* open, const char* close) {
  const int id = entityCreate(role);
  if (id < 0) return trvGetError();
  if (int rc = entitySetTexts(id, open, "", close, 0)) return rc;
  return entitySetMergeable(id, 1);
}

bool sectionInRange(int section) { return section >= 0 && section < kStyleSectionCount; }

int sectionOutOfRange(int section) { return trvSetError(kErrOutOfRange, "Invalid section - %d", section); }

// Replaces `*text` by a copy of `value` (null: empty): 0 or 4.
int replaceText(char16_t** text, const char* value) {
  // The copy is made before the old text is freed, so a failure keeps the old one. A null value
  // becomes an allocated empty string, so after success the text is not null.
  char16_t* copy = istrdupc(value ? value : "");
  if (!copy) return kErrOutOfMemory;
  std::free(*text);
  *text = copy;
  return 0;
}

bool sameKey(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (toLowerChar(static_cast<unsigned char>(*a)) != toLowerChar(static_cast<unsigned char>(*b))) return false;
  // True only when both keys ended together: "Para" against "ParaDef" compares the terminator with
  // "D" and fails.
  return *a == *b;
}

// A name's position is its index in the css rows, so "GalleyDef" sets row 3; reordering the names
// would move texts to other rows. The array needs a name for every key, since a missing one would
// be null and sameKey reads it unchecked.
constexpr const char* kCssKeys[kCssKeyCount] = {"FontDef", "ColorDef", "PictureDef", "GalleyDef", "ParaDef", "GenSetDef"};

}  // namespace

int trvStyleSetSection(TRVStyle* style, int section, const char* open, const char* close) {
  if (!sectionInRange(section)) return sectionOutOfRange(section);
  // The section's own texts are replaced first, with priority 0. An error from the role step below
  // therefore comes back with the section already changed.
  if (int rc = sectionEntrySet(&style->sections[section], open, close, 0)) return rc;
  const char* role = sectionRole(section);
  return role ? setRoleTexts(role, open, close) : 0;
}

int trvStyleSetSectionAlways(TRVStyle* style, int section, int flag) {
  if (!sectionInRange(section)) return sectionOutOfRange(section);
  style->sections[section].always = flag;
  return 0;
}

// The result is borrowed from the style and lasts until the section's texts are next set or freed.
// A bad section number reads as empty text and sets no error.
const char16_t* trvStyleGetSectionText(const TRVStyle* style, int section, int open) {
  if (!sectionInRange(section)) return u"";
  const char16_t* text = open ? style->sections[section].open : style->sections[section].close;
  return text ? text : u"";
}

int trvStyleSetMarkup(TRVStyle* style, int slot, const char* open, const char* close, int priority) {
  if (slot < 0 || slot >= kStyleMarkupCount) return trvSetError(kErrOutOfRange, "Invalid markup - %d", slot);
  return sectionEntrySet(&style->markups[slot], open, close, priority);
}

int trvStyleSetFontBands(TRVStyle* style, int count, int normal) {
  if (count > kStyleMaxFontBands)
    return trvSetError(kErrOutOfRange, "Too many font bands - max %d\n", kStyleMaxFontBands);
  // The normal band must lie from 1 to the count, which also rules out a count of 0 or less.
  if (normal <= 0 || normal > count) return trvSetError(kErrOutOfRange, "Invalid normal band - %d", normal);
  auto* bands = static_cast<FontBands*>(trvMalloc(sizeof(FontBands), "FontSizes"));
  if (!bands) return kErrOutOfMemory;
  // Zeroed entries have null texts, so a band that is never set can be read and freed like the
  // others.
  std::memset(bands, 0, sizeof *bands);
  bands->count = count;
  bands->normal = normal;
  // Bands are numbered from 1, and the old scale's count bounds the loop. The texts of all old
  // bands are dropped, not carried over, so the scale has to be set before its bands are filled by
  // trvStyleSetFontBand.
  for (int band = 1; band <= style->bands->count; ++band) sectionEntryFree(&style->bands->bands[band]);
  std::free(style->bands);
  style->bands = bands;
  return 0;
}

int trvStyleSetFontBand(TRVStyle* style, int band, const char* open, const char* close, int priority) {
  // The limit is the count of the scale now in place, not the fixed maximum.
  if (band < 1 || band > style->bands->count)
    return trvSetError(kErrOutOfRange, "Illegal band - max %d\n", style->bands->count);
  return sectionEntrySet(&style->bands->bands[band], open, close, priority);
}

int trvStyleGetFontBandCount(const TRVStyle* style) { return style->bands->count; }

int trvStyleSetLinkText(TRVStyle* style, int kind, const char* open, const char* close, int priority) {
  if (kind < 0 || kind >= kStyleLinkCount) return trvSetError(kErrOutOfRange, "Unknown HyperLink paramater");
  return sectionEntrySet(&style->links[kind], open, close, priority);
}

// Hands out copies that the caller frees. An unset text comes back as an empty string, not as
// null.
int trvStyleGetLinkText(const TRVStyle* style, int kind, char16_t** open, char16_t** close) {
  *open = *close = nullptr;
  if (kind < 0 || kind >= kStyleLinkCount) return trvSetError(kErrOutOfRange, "Unknown HyperLink paramater");
  const SectionEntry& link = style->links[kind];
  *open = istrdup(link.open ? link.open : u"");
  *close = istrdup(link.close ? link.close : u"");
  // The caller gets both copies or neither: if one could not be made, the other is freed and both
  // outputs go back to null.
  if (*open && *close) return 0;
  std::free(*open);
  std::free(*close);
  *open = *close = nullptr;
  return kErrOutOfMemory;
}

int trvStyleSetLineBreak(TRVStyle* style, const char* text) { return replaceText(&style->lineBreak, text); }
void trvStyleSetLineSizeFlag(TRVStyle* style, uint8_t flag) { style->lineSize = flag; }
void trvStyleSetSymbolFlag(TRVStyle* style, uint8_t flag) { style->symbolFonts = flag; }
uint8_t trvStyleGetSymbolFlag(const TRVStyle* style) { return style->symbolFonts; }
void trvStyleSetGapMode(TRVStyle* style, int mode) { style->gapMode = mode; }
void trvStyleSetDriverFlag(TRVStyle* style, int flag) { style->driverFlag = flag; }
// Stores the pointer as given: the map is not copied, and the one it replaces is not freed here.
// trvStyleSetPicStyle below does the same with its record.
void trvStyleSetOutputMap(TRVStyle* style, OutputMap* map) { style->outputMap = map; }
void trvStyleSetSectionOutput(TRVStyle* style, int on) { style->sectionOutput = on; }
void trvStyleSetPicStyle(TRVStyle* style, TRVPicStyle* picStyle) { style->picStyle = picStyle; }

void trvStyleSetCellSpanOptions(TRVStyle* style, int skipCovered, int skipFillers) {
  // Any nonzero argument is stored as 1.
  style->skipCoveredCells = skipCovered ? 1 : 0;
  style->skipFillerCells = skipFillers ? 1 : 0;
}

void trvStyleSetMarkupOn(TRVStyle* style, int on) {
  // The run state is reset before the switch changes, so the new setting does not start with state
  // left from earlier runs.
  trvStyleResetRunState(style);
  style->markupOn = on;
}

// Keys match without regard to case. The style must already have its css record, which is read
// here without a check, as in the two setters below.
int trvStyleSetCssKey(TRVStyle* style, const char* key, const char* text) {
  for (int i = 0; i < kCssKeyCount; ++i)
    if (sameKey(key, kCssKeys[i])) return replaceText(&style->css->rows[i], text);
  return trvSetError(kErrInvalidArgument, "Unknown CSS Style key");
}

// The path is kept as given, with null stored as empty. CSSStyleWrite expands it at each write,
// and refuses to write when it is "none".
int trvStyleSetCssPath(TRVStyle* style, const char* path) {
  char* copy = trvStrdup(path ? path : "");
  if (!copy) return kErrOutOfMemory;
  std::free(style->css->path);
  style->css->path = copy;
  return 0;
}

// Stores the sheet unexpanded; CSSStyleWrite expands it anew for each document it writes.
int trvStyleSetCssTemplate(TRVStyle* style, const char* text) { return replaceText(&style->css->sheet, text); }
