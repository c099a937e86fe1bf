// Trimming one font that editing embedded whole: its subset is written and
// checked, then takes the place of the whole program inside the font's own
// dictionary, so that every page, edited or not, that names the font keeps
// finding the glyphs it shows, by the same codes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "doc/fonts/cid_convert.h"
#include "doc/fonts/font_temp_file.h"
#include "doc/write/font_subset.h"
#include "doc/write/font_subset_type1_internal.h"
#include "doc/write/font_subset_uses_internal.h"
#include "fonts/cff/cff_subset.h"
#include "fonts/edit/subset_name.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/text_widths.h"
#include "fonts/list/system_fonts.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

// No text of its own in the error table.
constexpr int kErrNullFont = 42;
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kTagLength = 7;  // six letters and "+"
constexpr int32_t kLastKey = 0xFFFE;

// What the trimming makes before the font changes.
struct Trim {
  ~Trim() { fpFontFreeSubSetRf(copy); }
  bool cid = false;
  std::vector<SubsetUse> uses;
  std::vector<uint16_t> keys;
  RawFont* copy = nullptr;
  char path[kFontTempNameSize] = {};
  uint32_t size = 0;
  std::vector<int32_t> widths;  // by CID: a CID font's W of the shown CIDs; empty to keep the W it has
};

// A use per code: the key its glyph goes under in the subset's character
// map (a CID font's CID; the Unicode value through which a simple font's
// code finds its glyph) and that glyph. False when a code that shows a
// glyph has no key, or two codes need one key for different glyphs.
bool keysOfCodes(FPFont* font, RawFont* raw, const SubSetFontData* record, Trim* trim) {
  for (int32_t k = 0; k < record->characterCount; ++k) {
    const uint16_t code = record->characters[k];
    const int32_t glyph = trim->cid ? ttCodeToGlyphId(&raw->tt, font, code) : fpFontCodeToGlyphId(font, raw, code);
    const int32_t key = trim->cid ? code : fpFontCodeToUnicode(font, code);
    if (key <= 0 || key > kLastKey) {
      if (glyph == 0) continue;  // shows .notdef, which every subset has
      return false;
    }
    auto same = std::find_if(trim->uses.begin(), trim->uses.end(),
                             [&](const SubsetUse& use) { return use.key == static_cast<uint32_t>(key); });
    if (same != trim->uses.end()) {
      if (same->sourceGlyph != glyph) return false;
      continue;
    }
    trim->uses.push_back({static_cast<uint32_t>(key), glyph});
    trim->keys.push_back(static_cast<uint16_t>(key));
  }
  return !trim->keys.empty();
}

// A CID font's widths of its shown CIDs, when each is a whole number above
// 0 (W lists no 0, and the rest falls to DW); else none, keeping W as it is.
void shownWidths(FPFont* font, Trim* trim) {
  uint16_t last = 0;
  for (uint16_t cid : trim->keys) last = std::max(last, cid);
  std::vector<int32_t> widths(static_cast<std::size_t>(last) + 1, 0);
  for (uint16_t cid : trim->keys) {
    const float width = fpFontCharWidth(font, cid);
    if (!(width > 0) || width != static_cast<float>(static_cast<int32_t>(width))) return;
    widths[cid] = static_cast<int32_t>(width);
  }
  trim->widths = std::move(widths);
}

// The subset written to a temporary file of the document and checked
// against the whole program. 0, or the writer's or the check's error.
int writeChecked(FPDoc* doc, FPFont* font, RawFont* raw, Trim* trim) {
  if (int rc = fontTempFile(doc, trim->path, sizeof trim->path)) return rc;
  uint32_t largest = 0;
  trim->copy = fpFontLoadSubSetRf(raw, font, trim->keys.data(), static_cast<int32_t>(trim->keys.size()), trim->path,
                                  &largest);
  if (!trim->copy) return trvGetError();
  uint8_t* bytes = fpFontFileLoad(trim->path, nullptr, &trim->size);
  if (!bytes) return trvGetError();
  const int rc = ttSubsetCheck(raw, trim->copy, bytes, trim->size, trim->uses.data(),
                               static_cast<int32_t>(trim->uses.size()));
  std::free(bytes);
  return rc;
}

// The subset's CIDToGIDMap: each shown CID to its new glyph.
std::vector<uint16_t> subsetMap(const Trim& trim) {
  uint16_t last = 0;
  for (uint16_t cid : trim.keys) last = std::max(last, cid);
  std::vector<uint16_t> map(static_cast<std::size_t>(last) + 1, 0);
  for (uint16_t cid : trim.keys) map[cid] = trim.copy->tt.codeTable[cid];
  return map;
}

bool nameTakesTag(const char* name) {
  const char* plus = name ? std::strchr(name, '+') : nullptr;
  return name && std::strlen(plus ? plus + 1 : name) + kTagLength <= kMaxName;
}

bool trueTypeTrimmable(FPFont* font, RawFont* raw, const SubsetFontParts& parts) {
  return raw && std::strcmp(parts.programKey, "FontFile2") == 0 &&
         (raw->kind == kRawFontTrueType || (raw->kind == kRawFontCIDTrueType && fpFontHasIdentityEncoding(font)));
}

bool type1Trimmable(RawFont* raw, const SubsetFontParts& parts) {
  return raw && raw->kind == kRawFontType1 && std::strcmp(parts.programKey, "FontFile") == 0;
}

bool cffTrimmable(RawFont* raw, const SubsetFontParts& parts) {
  FPStream* program = raw && raw->kind == kRawFontCFF && std::strcmp(parts.programKey, "FontFile3") == 0
                          ? fpDictFindStream(parts.descriptor, "FontFile3")
                          : nullptr;
  FPName* subtype = program ? fpDictFindName(program->dict, "Subtype") : nullptr;
  return subtype && std::strcmp(subtype->text, "Type1C") == 0;
}

// The subset's program and map as new objects; the font still unchanged.
// On failure what was made stays out of the file.
int makeStreams(FPDoc* doc, const Trim& trim, SubsetFontParts* parts, FPObjKey* program) {
  FPStream* stream = fontTempStream(doc, trim.path, trim.size);
  if (!stream) return trvGetError();
  *program = stream->dict->ownKey;
  if (!trim.cid) return 0;
  const std::vector<uint16_t> map = subsetMap(trim);
  const int rc = fpFontPutCidToGidMap(doc, parts->holder, map.data(), static_cast<int32_t>(map.size()));
  if (rc != 0) fpDocMarkObjWritten(doc, *program);
  return rc;
}

// The font takes the subset's name; it no longer asks to be trimmed.
int takeSubsetName(FPDoc* doc, FPFont* font, SubsetFontParts* parts, const char* name) {
  if (int rc = fpFontSubsetRename(doc, font, parts->holder, parts->descriptor, name)) return rc;
  fpDictRemoveKey(font->dict, fpNameFind("OffDisc"));
  return 0;
}

// The font takes the subset: program, widths, names. Only memory can fail
// here.
int replace(FPDoc* doc, FPFont* font, const Trim& trim, SubsetFontParts* parts, FPObjKey program, const char* name) {
  const FPObj ref = fpObjMakeRef(program);
  if (int rc = fpDictPutKey(parts->descriptor, parts->programKey, &ref)) return rc;
  if (!trim.widths.empty()) {
    if (int rc = fpCIDFontPutWidths(doc, parts->holder, trim.widths.data(), static_cast<int32_t>(trim.widths.size())))
      return rc;
  }
  return takeSubsetName(doc, font, parts, name);
}

// Keeps the font whole: 0 and a clear status, unless memory ran out.
int keepWhole(int rc) {
  if (rc == kErrOutOfMemory) return rc;
  trvClearError();
  return 0;
}

// Trims a TrueType program (simple, or a CID font of Identity encoding) to
// the glyphs of the record's codes. 0 with `*trimmed` set when the font
// took the checked subset; 0 and the font whole when it cannot be trimmed;
// else the error (memory) met after the font changed.
int trimTrueType(FPDoc* doc, FPFont* font, RawFont* raw, const SubSetFontData* record, SubsetFontParts* parts,
                 const std::string& name, bool* trimmed) {
  Trim trim;
  trim.cid = raw->kind == kRawFontCIDTrueType;
  if (!keysOfCodes(font, raw, record, &trim)) return keepWhole(trvGetError());
  if (trim.cid) shownWidths(font, &trim);
  if (int rc = writeChecked(doc, font, raw, &trim)) return keepWhole(rc);
  FPObjKey program = 0;
  if (int rc = makeStreams(doc, trim, parts, &program)) return keepWhole(rc);
  if (int rc = replace(doc, font, trim, parts, program, name.c_str())) return rc;
  *trimmed = true;
  return 0;
}

// The glyph names the record's codes show.
std::set<std::string> shownNames(FPFont* font, const SubSetFontData* record) {
  std::set<std::string> names;
  for (int32_t k = 0; k < record->characterCount; ++k) names.insert(fpFontGlyphNameOfCode(font, record->characters[k]));
  return names;
}

// The decoded bytes of the whole program; null with the stream's error.
uint8_t* wholeProgram(const SubsetFontParts& parts, uint32_t* size) {
  FPStream* whole = fpDictFindStream(parts.descriptor, parts.programKey);
  return whole ? fpFontStreamLoad(whole, nullptr, size) : nullptr;
}

// The font takes the trimmed program `stream` (null: kept whole) and the
// subset name, as trimTrueType does.
int takeProgram(FPDoc* doc, FPFont* font, SubsetFontParts* parts, FPStream* stream, const std::string& name,
                bool* trimmed) {
  if (!stream) return keepWhole(trvGetError());
  const FPObj ref = fpObjMakeRef(stream->dict->ownKey);
  if (int rc = fpDictPutKey(parts->descriptor, parts->programKey, &ref)) return rc;
  if (int rc = takeSubsetName(doc, font, parts, name.c_str())) return rc;
  *trimmed = true;
  return 0;
}

// Trims a simple font's Type 1 program to the glyphs its shown codes name.
int trimType1(FPDoc* doc, FPFont* font, const SubSetFontData* record, SubsetFontParts* parts, const std::string& name,
              bool* trimmed) {
  uint32_t size = 0;
  ScopedFree<uint8_t> bytes(wholeProgram(*parts, &size));
  Type1Parts program, subset;
  if (!bytes || fpType1SplitProgram(bytes.get(), size, name.c_str(), &program) != 0 ||
      !fpType1Subset(program, shownNames(font, record), &subset))
    return keepWhole(trvGetError());
  return takeProgram(doc, font, parts, fpType1PartsStream(doc, subset), name, trimmed);
}

// Trims a simple font's CFF program to the glyphs its shown codes name.
int trimCFF(FPDoc* doc, FPFont* font, const SubSetFontData* record, SubsetFontParts* parts, const std::string& name,
            bool* trimmed) {
  uint32_t size = 0;
  ScopedFree<uint8_t> bytes(wholeProgram(*parts, &size));
  std::string subset;
  if (!bytes || !cffSubset(bytes.get(), size, shownNames(font, record), &subset)) return keepWhole(trvGetError());
  return takeProgram(doc, font, parts, fpCFFProgramStream(doc, subset), name, trimmed);
}

}  // namespace

int fpFontSubsetRename(FPDoc* doc, FPFont* font, FPDict* holder, FPDict* descriptor, const char* name) {
  if (int rc = fpFontSetSubsetName(doc, font, descriptor, name)) return rc;
  if (!holder || holder == font->dict) return 0;
  return fpDictPutKey(holder, "BaseFont", fpDictFind(font->dict, "BaseFont"));
}

SubSetFontData* fpSubSetFontDataCreate(int32_t pageCount, int32_t fontCount) {
  auto* records = static_cast<SubSetFontData*>(std::calloc(static_cast<std::size_t>(fontCount), sizeof(SubSetFontData)));
  if (!records) {
    trvSetError(kErrOutOfMemory, "fpSubSetFontDataCreate fonts");
    return nullptr;
  }
  for (int32_t k = 0; k < fontCount; ++k) {
    records[k].pages = static_cast<int32_t*>(std::calloc(static_cast<std::size_t>(pageCount) + 1, sizeof(int32_t)));
    if (!records[k].pages) {
      fpSubSetFontDataFree(k, records);
      trvSetError(kErrOutOfMemory, "fpSubSetFontDataCreate pages");
      return nullptr;
    }
  }
  if (fontCount > 0) records[0].recordCount = fontCount;
  return records;
}

void fpSubSetFontDataFree(int32_t count, SubSetFontData* records) {
  for (int32_t k = 0; records && k < count; ++k) std::free(records[k].pages);
  std::free(records);
}

int fpFontSubsetAndReplace(FPDoc* doc, SubSetFontData* record) {
  FPFont* font = record ? record->font : nullptr;
  if (!font) return trvSetError(kErrNullFont, "NULL font pointer");
  RawFont* raw = fpFontLoadRawFont(font, nullptr);
  if (!raw) raw = font->rawFont;
  FPName* baseFont = fpDictFindName(font->dict, "BaseFont");
  SubsetFontParts parts;
  if (!nameTakesTag(baseFont ? baseFont->text : nullptr) || !subsetFontParts(doc, font->dict, &parts))
    return keepWhole(trvGetError());
  bool trimmed = false;
  try {
    const std::string name = baseFont->text;
    int rc = 0;
    if (trueTypeTrimmable(font, raw, parts)) rc = trimTrueType(doc, font, raw, record, &parts, name, &trimmed);
    else if (type1Trimmable(raw, parts)) rc = trimType1(doc, font, record, &parts, name, &trimmed);
    else if (cffTrimmable(raw, parts)) rc = trimCFF(doc, font, record, &parts, name, &trimmed);
    if (rc != 0 || !trimmed) return rc ? rc : keepWhole(trvGetError());
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "%s", "fpFontSubsetAndReplace");
  }
  record->replacedProgram = parts.program;
  record->replacedMap = parts.map;
  // The record draws from the subset from now on, as a reader of the saved
  // file will; the installed font is embedded anew when asked for again.
  fpFontReleaseRawFont(doc, doc->fonts, font);
  fpSystemFontListForgetDict(font->dict);
  return 0;
}
