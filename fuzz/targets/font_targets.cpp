// Embedded CMap streams, TrueType programs and Type 1 programs, each read as
// a font of a fresh document reads them, and the font then asked about every
// one-byte code. The first input byte picks the font's kind; the rest is the
// stream's data.
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/objects/char_string_alloc.h"
#include "fonts/cmap/cmap.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/text_widths.h"
#include "fonts/sfnt/tt_reader.h"
#include "fuzz_input.h"
#include "fuzz_objects.h"
#include "fuzz_targets.h"

using folvo::fuzz::InputBytes;

namespace {

// Codes a CMap may map with two bytes, spread over the whole range.
constexpr int kTwoByteStep = 251;

void askCMap(CMap* cmap) {
  if (!cmap) return;
  char16_t values[kCMapMaxValues];
  for (int code = 0; code <= 0xFFFF; code += code < 256 ? 1 : kTwoByteStep) {
    fpCMapLookup(cmap, values, kCMapMaxValues, code);
    fpCMapIsMapped(cmap, code);
  }
  for (int value : {0, 0x20, 0x41, 0x3042, 0xFFFF}) fpCMapReverse(cmap, value);
  for (int first = 0; first < 256; first += 17) cmapCodeLength(cmap, first);
}

// Every one-byte code through the font's conversions, widths and program.
void askEveryCode(FPDoc* doc, FPFont* font) {
  RawFont* raw = fpFontLoadRawFont(font, nullptr);
  fpFontGetFace(doc, font);
  FPCharString* codes = fpCharStringAlloc(nullptr, 256);
  for (int code = 0; code < 256; ++code) {
    trvClearError();
    fpFontCodeToUnicode(font, code);
    fpFontCharWidth(font, code);
    if (raw) fpFontCodeToGlyphId(font, raw, code);
    if (codes) codes->entries[code].code = static_cast<uint16_t>(code);
  }
  if (codes) std::free(fpFontCodesToUnicode(font, codes, 1));
  std::free(codes);
  for (int unicode : {0x20, 0x41, 0xE9, 0x3042}) {
    fpFontUnicodeToCode(font, unicode);
    if (raw) ttUnicodeToGlyphId(font, raw, unicode);
  }
  askCMap(font->toUnicode);
  askCMap(font->encodingCMap);
}

// Where the input stream goes: a CMap into the font (its ToUnicode) or the
// Type 0 font (its Encoding), a program into the descriptor.
enum class Place { kToUnicode, kEncoding, kProgram };

// A font dictionary of `subtype` with a descriptor; wrapped in a Type 0 font
// when `type0` (the font then a CIDFont), the stream put where `place` says
// under `key`.
FPDict* fontWith(FPDoc* doc, const char* subtype, bool type0, Place place, const char* key, FPStream* stream) {
  using namespace folvo::fuzz;
  FPDict* font = newDict(doc);
  FPDict* descriptor = newDict(doc);
  if (!font || !descriptor || !putName(font, "Type", "Font") || !putName(font, "BaseFont", "Fuzzed") ||
      !putName(font, "Subtype", subtype) || !putName(descriptor, "Type", "FontDescriptor") ||
      !putInt(descriptor, "Flags", 32) || !putDict(font, "FontDescriptor", descriptor))
    return nullptr;
  if (place == Place::kProgram && !putStream(descriptor, key, stream)) return nullptr;
  if (place == Place::kToUnicode && !putStream(font, key, stream)) return nullptr;
  if (!type0) return font;
  FPDict* top = newDict(doc);
  if (!top || !putName(top, "Type", "Font") || !putName(top, "Subtype", "Type0") ||
      !putName(top, "BaseFont", "Fuzzed") || !putDictArray(top, "DescendantFonts", font))
    return nullptr;
  // A program's Type 0 font takes the identity encoding (none where the
  // CMap folder lacks it).
  bool encoded = place == Place::kEncoding ? putStream(top, key, stream) : putName(top, "Encoding", "Identity-H");
  return encoded ? top : nullptr;
}

// The first input byte chooses the simple font (even) or, where there is
// one, the Type 0 font (odd); the rest is the stream's data.
int readFont(const uint8_t* data, size_t size, const char* subtype, const char* cidSubtype, Place simplePlace,
             Place type0Place, const char* simpleKey, const char* type0Key) {
  InputBytes in(data, size);
  const bool type0 = (in.byte() & 1) && cidSubtype;
  folvo::DocPtr doc = folvo::fuzz::runDocument();
  if (!doc) return 0;
  FPStream* stream = folvo::fuzz::newStream(doc.get(), in.rest(), in.restSize());
  FPDict* dict = stream ? fontWith(doc.get(), type0 ? cidSubtype : subtype, type0, type0 ? type0Place : simplePlace,
                                   type0 ? type0Key : simpleKey, stream)
                        : nullptr;
  trvClearError();
  if (FPFont* font = dict ? fpFontLoad(doc.get(), dict) : nullptr) askEveryCode(doc.get(), font);
  folvo::fuzz::freeStreamFeeds(stream);
  return 0;
}

}  // namespace

// A ToUnicode CMap of a simple font, or the Encoding CMap of a Type 0 font.
int fuzzCMap(const uint8_t* data, size_t size) {
  return readFont(data, size, "Type1", "CIDFontType2", Place::kToUnicode, Place::kEncoding, "ToUnicode", "Encoding");
}

// A FontFile2 program of a TrueType font or of a Type 0 font's CIDFontType2,
// and the name table of the same bytes.
int fuzzTrueType(const uint8_t* data, size_t size) {
  TTFontNames names = {};
  if (size > 1 && size <= kFontProgramMaxSize) {
    fpTTReadFontNames(data + 1, static_cast<uint32_t>(size - 1), &names);
    fpTTFreeFontNames(&names);
  }
  return readFont(data, size, "TrueType", "CIDFontType2", Place::kProgram, Place::kProgram, "FontFile2", "FontFile2");
}

// A FontFile program of a Type 1 font, run through the interpreter.
int fuzzType1(const uint8_t* data, size_t size) {
  return readFont(data, size, "Type1", nullptr, Place::kProgram, Place::kProgram, "FontFile", "FontFile");
}
