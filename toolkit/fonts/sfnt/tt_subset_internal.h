#pragma once
// The steps of the TrueType subset writer (fpFontLoadSubSetRf): the glyph
// records gathered from the source, the new maps made from them, the tables
// built from both and the file. For the subset writer's own files and its
// tests. Steps return 0 or an error code; the containers may throw
// std::bad_alloc, which the public call turns into error 4.
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// Missing inputs of the subset writer (no text of its own in the error table).
constexpr int kErrSubsetInput = 42;

// A component of a compound glyph: its source glyph and the offset, within
// the compound glyph's data, of its glyphIndex field.
struct GlyphSubsetComponent {
  int32_t glyph;
  uint32_t offset;
};

// One glyph of the subset. The records are sorted by key; a record's place
// is its new glyph index.
struct GlyphSubsetData {
  uint32_t key;            // the character of a character's glyph; the source index of a component; 0 for .notdef
  int32_t sourceGlyph;
  std::string data;        // the glyph's glyf data as the source holds it; empty for an empty glyph
  TTMetric metric;         // from the source's metrics (1000 units per em)
  uint16_t advance;        // the source's hmtx values, copied as they are
  int16_t sideBearing;
  std::vector<GlyphSubsetComponent> components;
  int32_t component;       // 1 when the glyph came in as a component of a compound glyph
};

// The tables of the subset file, by slot; an empty slot is a table the file
// does not have. Each holds the table's bytes without padding.
enum FontFileSlot {
  kSlotDirectory,
  kSlotCmap,
  kSlotCvt,
  kSlotFpgm,
  kSlotGlyf,
  kSlotHead,
  kSlotHhea,
  kSlotHmtx,
  kSlotLoca,
  kSlotMaxp,
  kSlotName,
  kSlotOS2,
  kSlotPost,
  kSlotPrep,
  kFontFileSlots,
};

struct FontFileData {
  std::string table[kFontFileSlots];
};

// A format 4 character map subtable: its segments, the closing one included.
struct Format4Table {
  uint16_t segmentCount;
  std::vector<uint16_t> startCodes;
  std::vector<uint16_t> endCodes;
  std::vector<uint16_t> deltas;
  uint32_t length;  // of the subtable in bytes
};

// What one subset is made of while it is built.
struct SubsetWork {
  RawFont* copy;       // the work copy; shares the source's arrays until the new maps replace them
  const RawFont* source;
  FPFont* font;
  std::vector<GlyphSubsetData> glyphs;
  std::vector<uint16_t> chars;       // the characters, in their order
  std::vector<int32_t> charGlyphs;   // each character's source glyph
  uint32_t largestKey;
  uint16_t largestChar;
};

// The glyphs: .notdef, each character's glyph (found as fpFontLoadSubSetRf
// says) and the glyphs compound glyphs are built from, each source glyph
// once, sorted by key, their components renumbered. The glyph count in
// `*glyphCount`. 0, or the errors of fpFontLoadSubSetRf's glyph steps.
int fpLoadSubSettedFontCharStrings(SubsetWork* work, const uint16_t* chars, int32_t count, int32_t* glyphCount);

// The work copy's new location table (no padding between glyphs), code
// table (character to new glyph, at least 256 entries) and metrics. 0, or 4.
int fpLoadSubSetFontCmapTable(SubsetWork* work);

// The new glyph index of source glyph `glyph`, or -1 when the subset lacks it.
int32_t subsetNewIndex(const SubsetWork* work, int32_t glyph);

// The format 4 segments of the code table for codes 0 to `largestKey`.
Format4Table fpFontFileWriteFormat4Table(const uint16_t* codeTable, int32_t tableSize, uint32_t largestKey);
// Appends the subtable to `out`.
void ttWriteFormat4Subtable(std::string* out, const Format4Table& table);

// The table builders: each fills its slot from the work and the source.
int ttWriteCmap(SubsetWork* work, FontFileData* file);
int ttWriteLoca(SubsetWork* work, FontFileData* file);
int ttWriteGlyf(SubsetWork* work, FontFileData* file);
int ttWriteHmtx(SubsetWork* work, FontFileData* file);
int ttWritePost(SubsetWork* work, FontFileData* file);
int ttWriteHhea(SubsetWork* work, FontFileData* file);
int ttWriteMaxp(SubsetWork* work, FontFileData* file);
int ttWriteHead(SubsetWork* work, FontFileData* file);
// The source's table `tag`, as it is, into `*out`: 0; 15 (no error set)
// when the source has none.
int ttCopyTable(const TTTables* tt, const char* tag, std::string* out);

// The table directory (slot 0) for the filled slots, with every checksum,
// and the head's checkSumAdjustment. 0, or error 35 "head table buffer not
// allocated".
int ttWriteDirectory(FontFileData* file);
// The sum of the big-endian 32-bit words of `bytes` padded with zeros to a
// multiple of 4, modulo 2^32.
uint32_t ttChecksum(const std::string& bytes);
// Sets head's checkSumAdjustment from the whole file's checksum.
int ttSetCheckSumAdjustment(FontFileData* file);
// The file: the slots in order, each padded with zeros to a multiple of 4.
std::string ttFontFileBytes(const FontFileData* file);
// Writes those bytes at `path`. 0, trvFopen's error, or 22.
int ttWriteFontFile(const FontFileData* file, const char* path);

// Big-endian values appended to table bytes.
void ttPut16(std::string* out, uint32_t value);
void ttPut32(std::string* out, uint32_t value);

FontFileData* fpFontFileDataCreate();
void fpFontFileDataFree(FontFileData* file);
