// Gathering the glyphs of a TrueType subset: each character's glyph and the
// glyphs compound glyphs are built from, copied from the source's glyf
// table, each source glyph once, then renumbered.
#include <algorithm>
#include <unordered_map>

#include "core/base/error_status.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/sfnt/tt_bytes_internal.h"
#include "fonts/sfnt/tt_glyph.h"
#include "fonts/sfnt/tt_lookup_internal.h"
#include "fonts/sfnt/tt_subset.h"
#include "fonts/sfnt/tt_subset_internal.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

enum ComponentFlag : uint16_t {
  kArgsAreWords = 0x0001,
  kHaveScale = 0x0008,
  kMoreComponents = 0x0020,
  kHaveXYScale = 0x0040,
  kHaveTwoByTwo = 0x0080,
};

// numberOfContours and the box: the header every glyph with data starts with.
constexpr uint32_t kGlyphHeaderSize = 10;

int damaged(int32_t glyph) { return trvSetError(kErrParsing, "Damaged glyph data (glyph %d)", glyph); }

uint16_t bigEndian16(const std::string& data, uint32_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) << 8 | static_cast<uint8_t>(data[at + 1]));
}

class GlyphGather {
 public:
  explicit GlyphGather(SubsetWork* work) : work_(work), tt_(&work->source->tt), glyf_(ttFindTable(tt_, "glyf")) {}

  // Adds source glyph `glyph` under `key` unless it is there; its record's
  // index in `*index`. Compound glyphs bring their components.
  int subsetAddGlyph(int32_t glyph, uint32_t key, int32_t component, int depth, int32_t* index) {
    if (glyph < 0 || glyph >= tt_->glyphCount) return trvSetError(kErrOutOfRange, "loca table index out of range");
    auto known = byGlyph_.find(glyph);
    if (known != byGlyph_.end()) {
      if (work_->glyphs[known->second].key == kBeingAdded)
        return trvSetError(kErrLimitCheck, "Compound glyph %d contains itself", glyph);
      *index = known->second;
      return 0;
    }
    *index = static_cast<int32_t>(work_->glyphs.size());
    byGlyph_[glyph] = *index;
    GlyphSubsetData record{kBeingAdded, glyph, {}, {}, 0, 0, {}, component};
    if (tt_->metrics) record.metric = tt_->metrics[glyph];
    readMetrics(glyph, &record);
    if (int rc = readData(glyph, &record.data)) return rc;
    work_->glyphs.push_back(std::move(record));
    if (int rc = subsetAddComponents(*index, depth)) return rc;
    work_->glyphs[*index].key = key;
    return 0;
  }

 private:
  // Marks a record whose components are still being added.
  static constexpr uint32_t kBeingAdded = 0xFFFFFFFFu;

  // The source's hmtx values of the glyph: its own long metric, or the last
  // advance and its own entry of the side bearings that follow.
  void readMetrics(int32_t glyph, GlyphSubsetData* record) {
    const TTTableEntry* hhea = ttFindTable(tt_, "hhea");
    const TTTableEntry* hmtx = ttFindTable(tt_, "hmtx");
    if (!hhea || !hmtx) return;
    TTBytes header = ttTableOnlyReader(tt_, hhea);
    uint16_t longMetrics = 0;
    if (ttSkip(&header, 34) != 0 || ttReadU16(&header, &longMetrics) != 0 || longMetrics == 0) return;
    TTBytes in = ttTableOnlyReader(tt_, hmtx);
    const uint32_t last = std::min<uint32_t>(static_cast<uint32_t>(glyph), longMetrics - 1u);
    uint16_t value = 0;
    if (ttSkip(&in, 4 * last) != 0 || ttReadU16(&in, &record->advance) != 0) return;
    if (static_cast<uint32_t>(glyph) < longMetrics) {
      if (ttReadU16(&in, &value) == 0) record->sideBearing = static_cast<int16_t>(value);
      return;
    }
    if (ttSkip(&in, 2 + 2 * (static_cast<uint32_t>(glyph) - longMetrics)) == 0 && ttReadU16(&in, &value) == 0)
      record->sideBearing = static_cast<int16_t>(value);
  }

  // The glyph's data: from its location to the next glyph's with data (the
  // last entry ends the table), inside the glyf table.
  int readData(int32_t glyph, std::string* data) {
    const int32_t* locations = tt_->fileLocations;
    const int32_t start = locations[glyph];
    if (start == -1) return 0;
    int32_t next = glyph + 1;
    while (next < tt_->glyphCount && locations[next] == -1) ++next;
    const int32_t end = locations[next];
    if (end == -1) return trvSetError(kErrOutOfRange, "loca table index out of range");
    if (end == start) return 0;
    if (!glyf_ || start < 0 || end < start || static_cast<uint32_t>(end) > glyf_->length) return damaged(glyph);
    const uint32_t length = static_cast<uint32_t>(end - start);
    if (length < kGlyphHeaderSize) return damaged(glyph);
    data->assign(reinterpret_cast<const char*>(tt_->data + glyf_->offset + static_cast<uint32_t>(start)), length);
    return 0;
  }

  // A compound glyph's components, each added as a record of its own, with
  // where its glyphIndex field lies for the renumbering.
  int subsetAddComponents(int32_t index, int depth) {
    const std::string& data = work_->glyphs[index].data;
    if (data.empty() || static_cast<int16_t>(bigEndian16(data, 0)) >= 0) return 0;
    if (depth >= kTTMaxComponentDepth) return trvSetError(kErrLimitCheck, "Compound glyphs nested too deeply");
    std::vector<GlyphSubsetComponent> components;
    uint32_t at = kGlyphHeaderSize;
    uint16_t flags = kMoreComponents;
    while (flags & kMoreComponents) {
      if (data.size() < at + 4) return damaged(work_->glyphs[index].sourceGlyph);
      flags = bigEndian16(data, at);
      components.push_back({bigEndian16(data, at + 2), at + 2});
      at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
      if (flags & kHaveScale) at += 2;
      else if (flags & kHaveXYScale) at += 4;
      else if (flags & kHaveTwoByTwo) at += 8;
      if (data.size() < at) return damaged(work_->glyphs[index].sourceGlyph);
    }
    for (const GlyphSubsetComponent& c : components) {
      int32_t added = 0;
      if (int rc = subsetAddGlyph(c.glyph, static_cast<uint32_t>(c.glyph), 1, depth + 1, &added)) return rc;
    }
    work_->glyphs[index].components = std::move(components);
    return 0;
  }

  SubsetWork* work_;
  const TTTables* tt_;
  const TTTableEntry* glyf_;
  std::unordered_map<int32_t, int32_t> byGlyph_;
};

bool byKey(const GlyphSubsetData& a, const GlyphSubsetData& b) { return a.key < b.key; }

// fpFontUnicodeToCode's answer for a space drawn with no width.
constexpr int kNoCodeOfItsOwn = 0xFFFE;

// Writes each component's new index into its compound glyph's data.
void renumberComponents(SubsetWork* work) {
  for (GlyphSubsetData& record : work->glyphs) {
    for (const GlyphSubsetComponent& c : record.components) {
      const int32_t index = subsetNewIndex(work, c.glyph);
      record.data[c.offset] = static_cast<char>(index >> 8);
      record.data[c.offset + 1] = static_cast<char>(index & 0xFF);
    }
  }
}

// The code through which a simple font shows the character `ch`: its
// Unicode value is the subset's key (WinAnsi's bullet, 0x95, is U+2022).
// A character the font cannot encode is taken as its own code.
int codeOfCharacter(FPFont* font, uint16_t ch) {
  const int code = fpFontUnicodeToCode(font, ch);
  return code >= 0 && code < kNoCodeOfItsOwn ? code : ch;
}

}  // namespace

int32_t ttSubsetCharGlyph(RawFont* raw, FPFont* font, uint16_t ch) {
  int glyph;
  if (raw->kind != kRawFontTrueType)
    glyph = ttCodeToGlyphId(&raw->tt, font, ch);
  else if (font)
    glyph = fpFontCodeToGlyphId(font, raw, codeOfCharacter(font, ch));
  else
    glyph = ttCmapGlyphId(&raw->tt, ch);
  return glyph > 0 && glyph < raw->tt.glyphCount ? glyph : 0;
}

int32_t subsetNewIndex(const SubsetWork* work, int32_t glyph) {
  for (std::size_t k = 0; k < work->glyphs.size(); ++k)
    if (work->glyphs[k].sourceGlyph == glyph) return static_cast<int32_t>(k);
  return -1;
}

int fpLoadSubSettedFontCharStrings(SubsetWork* work, const uint16_t* chars, int32_t count, int32_t* glyphCount) {
  const TTTables& tt = work->copy->tt;
  if (!tt.data) return trvSetError(kErrSubsetInput, "Font has no font file stream");
  if (!tt.fileLocations) return trvSetError(kErrSubsetInput, "Font has no loca table");
  if (!tt.glyphOffsets) return trvSetError(kErrSubsetInput, "invalid glyphsParsed pointer");
  GlyphGather gather(work);
  int32_t index = 0;
  if (int rc = gather.subsetAddGlyph(0, 0, 0, 0, &index)) return rc;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t glyph = ttSubsetCharGlyph(work->copy, work->font, chars[k]);
    work->chars.push_back(chars[k]);
    work->charGlyphs.push_back(glyph);
    work->largestChar = std::max(work->largestChar, chars[k]);
    if (int rc = gather.subsetAddGlyph(glyph, chars[k], 0, 0, &index)) return rc;
  }
  std::stable_sort(work->glyphs.begin(), work->glyphs.end(), byKey);
  renumberComponents(work);
  work->largestKey = work->glyphs.back().key;
  *glyphCount = static_cast<int32_t>(work->glyphs.size());
  return 0;
}
