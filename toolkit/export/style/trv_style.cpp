// Making and freeing export styles.
#include "export/style/trv_style.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/roles/entity.h"
#include "export/style/section_entry.h"

namespace {

// Builds an export style as a zeroed block with separately allocated parts, fills in its starting
// texts and numbers, and takes it apart again. When a step of trvStyleCreate fails, the half-built
// style goes to trvStyleFree, which relies on the zeroing in styleBlock to tell missing parts from
// present ones. The table gives the mask bit by section number: sections 0 and 12 have none, and
// 18 and 19 share 0x80000.
constexpr int32_t kSectionBits[kStyleSectionCount] = {
    0,      0x4,    0x2,     0x8,     0x10,    0x20,    0x1,     0x40,    0x80,    0x100,
    0x200,  0x800,  0,       0x2000,  0x4000,  0x8000,  0x10000, 0x20000, 0x80000, 0x80000,
};

// A zeroed block, or null with error 4 and `tag`.
void* styleBlock(std::size_t size, const char* tag) {
  void* block = trvMalloc(size, tag);
  if (block) std::memset(block, 0, size);
  return block;
}

// The texts a new style starts with; 0 or 4.
int setDefaults(TRVStyle* style) {
  int rc = sectionEntrySet(&style->sections[kSectionPara], "", "\n", 0);
  for (int slot = 0; rc == 0 && slot < kStyleMarkupCount; ++slot)
    rc = sectionEntrySet(&style->markups[slot], " ", " ", 0);
  for (int kind = 0; rc == 0 && kind < kStyleLinkCount; ++kind) rc = sectionEntrySet(&style->links[kind], " ", " ", 0);
  if (rc == 0 && !(style->lineBreak = istrdup(u"\n"))) rc = kErrOutOfMemory;
  return rc;
}

}  // namespace

int32_t trvStyleSectionBit(int section) {
  return section >= 0 && section < kStyleSectionCount ? kSectionBits[section] : 0;
}

TRVStyle* trvStyleCreate() {
  auto* style = static_cast<TRVStyle*>(styleBlock(sizeof(TRVStyle), "Style Object"));
  if (!style) return nullptr;
  style->sections = static_cast<SectionEntry*>(styleBlock(sizeof(SectionEntry) * kStyleSectionCount, "Section"));
  style->markups = static_cast<SectionEntry*>(styleBlock(sizeof(SectionEntry) * kStyleMarkupCount, "Markup"));
  style->bands = static_cast<FontBands*>(styleBlock(sizeof(FontBands), "FontSizes"));
  style->css = static_cast<CSSStyle*>(styleBlock(sizeof(CSSStyle), "CSS style storage"));
  // The order of the tests matters: setDefaults writes through the sections and markups pointers,
  // so it runs only once the four blocks are known to exist.
  if (!style->sections || !style->markups || !style->bands || !style->css || setDefaults(style) != 0) {
    trvStyleFree(style);
    trvSetError(kErrOutOfMemory, "Style Object");
    return nullptr;
  }
  style->bands->count = 1;
  style->bands->normal = 1;
  style->sectionMask = -1;
  style->markupOn = 1;
  style->sectionOutput = 1;
  trvStyleResetRunState(style);
  return style;
}

void trvStyleFree(TRVStyle* style) {
  if (!style) return;
  // Done before anything is released, so the active style never points at a freed block.
  if (trvGetActiveStyle() == style) trvSetActiveStyle(nullptr);
  for (int slot = 0; style->markups && slot < kStyleMarkupCount; ++slot) sectionEntryFree(&style->markups[slot]);
  for (int section = 0; style->sections && section < kStyleSectionCount; ++section)
    sectionEntryFree(&style->sections[section]);
  // Bands count from 1, so entry 0 is passed over. In a style whose creation failed the count is
  // still 0 and the loop does not run.
  for (int band = 1; style->bands && band <= style->bands->count; ++band) sectionEntryFree(&style->bands->bands[band]);
  for (SectionEntry& link : style->links) sectionEntryFree(&link);
  if (style->css) {
    std::free(style->css->path);
    std::free(style->css->sheet);
    for (char16_t* row : style->css->rows) std::free(row);
  }
  // The blocks go after the loops above, which read the text pointers out of them. The output map
  // and picture style are left alone, as the style does not own them.
  for (void* owned : {static_cast<void*>(style->markups), static_cast<void*>(style->sections),
                      static_cast<void*>(style->lineBreak), static_cast<void*>(style->bands),
                      static_cast<void*>(style->css)})
    std::free(owned);
  std::free(style);
}

void trvStyleResetRunState(TRVStyle* style) {
  // Clears every field first; the three indexes then get their own "none" values, because 0 would
  // read as an index.
  style->run = StyleRunState{};
  style->run.fontIndex = -1;
  style->run.entityIndex = kEntityNone;
  style->run.fontStyleIndex = -1;
}
