/*
 * Turns the codes of shown strings into Unicode entries that keep their positions, and finds the
 * code for a Unicode value in the other direction. Strings and single codes both go through
 * convert, which picks one route for the whole string: a plain copy, the ToUnicode map, the
 * Encoding CMap followed by UCS2, or the glyph names. Single results for values below 256 are kept
 * in two tables of the font, where 0 means not yet known. Nothing here clears those tables, so
 * they must be reset when the font's names or maps change after a query.
 */
#include "fonts/encoding/font_unicode.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/alloc.h"
#include "core/objects/char_string_alloc.h"
#include "core/base/error_status.h"
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cmap.h"
#include "fonts/encoding/encoding.h"
#include "fonts/font/font.h"
#include "fonts/type1/font_program.h"
#include "fonts/font/font_setup_internal.h"
#include "fonts/encoding/glyph_codes.h"
#include "fonts/encoding/ligature_text.h"
#include "fonts/encoding/numbered_names.h"
#include "fonts/encoding/pdfdoc.h"

namespace {

using Entries = std::vector<FPCharEntry>;

// Appends the entries that the values of one code give: one value replaces
// the code; several spell a ligature character when the ligature table has
// their text, else share the code's advance equally.
void appendValues(const FPCharEntry& code, const char16_t* values, int count, Entries& out) {
  // A code without values leaves no entry, so the output can be shorter than the input.
  if (count <= 0) return;
  if (count == 1) {
    out.push_back({values[0], code.x0, code.y0, code.x1, code.y1});
    return;
  }
  // Only values that are bytes can spell a ligature's text: cutting larger
  // values (the halves of a surrogate pair) to bytes would make up letters.
  char text[kCMapMaxValues];
  bool bytes = true;
  for (int i = 0; i < count; ++i) {
    bytes = bytes && values[i] < 256;
    text[i] = static_cast<char>(values[i]);
  }
  int ligature = bytes ? fpLigatureUnicodeOfText(text, static_cast<std::size_t>(count)) : -1;
  if (ligature >= 0) {
    out.push_back({static_cast<uint16_t>(ligature), code.x0, code.y0, code.x1, code.y1});
    return;
  }
  // Three values for a code from x 10 to 16 give a step of 2 and the boxes 10 to 12, 12 to 14 and
  // 14 to 16.
  float step = (code.x1 - code.x0) / static_cast<float>(count);
  for (int i = 0; i < count; ++i)
    out.push_back({values[i], code.x0 + step * static_cast<float>(i), code.y0, code.x0 + step * static_cast<float>(i + 1),
                   code.y1});
}

void mapThrough(CMap* cmap, const FPCharString* codes, Entries& out) {
  char16_t values[kCMapMaxValues];
  for (int32_t i = 0; i < codes->count; ++i)
    appendValues(codes->entries[i], values, fpCMapLookup(cmap, values, kCMapMaxValues, codes->entries[i].code), out);
}

// Codes to CIDs through the Encoding CMap, CIDs to Unicode through UCS2.
void mapThroughCIDs(const FPFont* font, const FPCharString* codes, Entries& out) {
  char16_t values[kCMapMaxValues];
  for (int32_t i = 0; i < codes->count; ++i) {
    int code = codes->entries[i].code;
    // A code that the Encoding CMap does not map serves as its own CID. The CID is copied out of
    // the buffer before the second lookup overwrites it.
    int cid = fpCMapLookup(font->encodingCMap, values, kCMapMaxValues, code) > 0 ? values[0] : code;
    appendValues(codes->entries[i], values, fpCMapLookup(font->ucs2, values, kCMapMaxValues, cid), out);
  }
}

constexpr std::size_t kNameLength = 64;

// The values of a "uni" name of several groups of four hexadecimal digits
// ("uni00660069"), the advance shared; false for any other name.
bool appendUniSequence(const char* name, const FPCharEntry& entry, Entries& out) {
  const std::size_t length = std::strlen(name);
  // The shortest sequence is "uni" and two groups, 11 characters; a single group is left to
  // fpGlyphNameUnicode. The upper limit keeps the count within the values buffer.
  if (std::strncmp(name, "uni", 3) != 0 || length < 11 || (length - 3) % 4 != 0 || length - 3 > 4 * kCMapMaxValues)
    return false;
  char16_t values[kCMapMaxValues];
  int count = 0;
  for (std::size_t at = 3; at < length; at += 4) {
    // The initializer fills the rest of the array with zeros, so the four digits copied to places
    // 3 to 6 are still followed by a terminator.
    char group[8] = "uni";
    std::memcpy(group + 3, name + at, 4);
    const int value = fpGlyphNameUnicode(group);
    // One bad group, or a lone half of a surrogate pair, rejects the whole name. Nothing has been
    // appended by then, so the caller can still try the part before a period.
    if (value < 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
    values[count++] = static_cast<char16_t>(value);
  }
  appendValues(entry, values, count, out);
  return true;
}

// The Unicode of a name that no 8-bit code stands for: its value in the
// glyph list ("alpha", "afii10017", "asteriskmath"), of a "uniXXXX" or
// "uXXXX[XX]" name (a pair of surrogates above U+FFFF), of a "uni" name of
// several values, or of the part before a period ("alpha.sc"). False for none.
bool appendNameValue(const char* name, const FPCharEntry& entry, Entries& out) {
  int value = fpGlyphNameUnicode(name);
  if (value <= 0 && appendUniSequence(name, entry, out)) return true;
  // A name that starts with a period, such as ".notdef", has no part before it and is not cut. The
  // length limit leaves room for the terminator in the buffer.
  if (const char* period = std::strchr(name, '.'); value <= 0 && period && period > name &&
                                                    static_cast<std::size_t>(period - name) < kNameLength) {
    char base[kNameLength];
    std::memcpy(base, name, static_cast<std::size_t>(period - name));
    base[period - name] = 0;
    value = fpGlyphNameUnicode(base);
  }
  if (value <= 0) return false;
  if (value <= 0xFFFF) {
    out.push_back({static_cast<uint16_t>(value), entry.x0, entry.y0, entry.x1, entry.y1});
    return true;
  }
  // U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200,
  // give 0xDE00. Both halves are above 255, so appendValues skips the ligature lookup and gives
  // each half of the advance.
  const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)),
                            static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF))};
  appendValues(entry, pair, 2, out);
  return true;
}

void mapByGlyphNames(const FPFont* font, const FPCharString* codes, int unicodeFlag, Entries& out) {
  for (int32_t i = 0; i < codes->count; ++i) {
    FPCharEntry entry = codes->entries[i];
    if (fpFontIsSpaceCode(font, entry.code)) {
      entry.code = 32;
    } else if (entry.code < 256) {
      const char* name = font->names[entry.code];
      int code = fpGlyphNameToCode(font, name);
      // A code found for the name replaces the entry's code and still passes the special-character
      // step below. A value from appendNameValue is already final Unicode and in the output, hence
      // the continue. With neither, the original code goes on unchanged.
      if (code > 0) entry.code = static_cast<uint16_t>(code);
      else if (name && appendNameValue(name, entry, out)) continue;
    }
    const char16_t* special = unicodeFlag ? fpPDFDocSpecial(entry.code) : nullptr;
    if (!special) {
      out.push_back(entry);
      continue;
    }
    // Each character of a special text gets the code's whole box, not a share of it as in
    // appendValues.
    for (; *special; ++special) out.push_back({*special, entry.x0, entry.y0, entry.x1, entry.y1});
  }
}

// The order of the tests decides the route. A CID-keyed font prefers its ToUnicode map, then the
// pair of Encoding CMap and UCS2, and without either falls through to the glyph names. Other fonts
// use ToUnicode when they are symbolic with names of their own, or when the flag is set and the
// map covers at least one code of the string; that last test lets a string the map does not know
// at all be read by its names.
void convert(FPFont* font, const FPCharString* codes, int unicodeFlag, Entries& out) {
  if (font->kind & kFontControl) {
    out.assign(codes->entries, codes->entries + codes->count);
    return;
  }
  if (font->kind & kFontCIDKeyed) {
    if (font->toUnicode) {
      mapThrough(font->toUnicode, codes, out);
      return;
    }
    if (font->encodingCMap && font->ucs2) {
      mapThroughCIDs(font, codes, out);
      return;
    }
  }
  bool symbolic = (font->descriptor.flags & kFontFlagSymbolic) && font->encodingKind == kEncodingOwnNames;
  if (font->toUnicode && (symbolic || (unicodeFlag && fpCMapAnyMapped(font->toUnicode, codes))))
    mapThrough(font->toUnicode, codes, out);
  else
    mapByGlyphNames(font, codes, unicodeFlag, out);
}

// The Unicode entries of one code.
bool convertOne(FPFont* font, int code, Entries& out) {
  // The box is all zeros because the callers read only the code of the resulting entries.
  FPCharString single = {1, {{static_cast<uint16_t>(code), 0, 0, 0, 0}}};
  try {
    convert(font, &single, 1, out);
  } catch (const std::bad_alloc&) {
    trvSetError(kErrOutOfMemory, "fpFontCodesToUnicode");
    return false;
  }
  return true;
}

// The width that decides whether the font can draw a space with `code`.
float widthOf(FPFont* font, int code) {
  if (font->kind & kFontCIDKeyed) return static_cast<float>(fpFontCIDWidth(font, code));
  return fontTableWidth(font, code);
}

int codeOfUnicode(FPFont* font, int unicode) {
  // With a ToUnicode map its answer is final, even when it has no code for the value; the other
  // sources are not tried.
  if (font->toUnicode) return fpCMapReverse(font->toUnicode, unicode);
  if (font->ucs2 && font->encodingCMap) {
    int cid = fpCMapReverse(font->ucs2, unicode);
    int code = cid >= 0 ? fpCMapReverse(font->encodingCMap, cid) : -1;
    if (code >= 0) return code;
  }
  // The glyph names are searched only for fonts that are not CID-keyed, also after a failed search
  // through UCS2.
  if (font->kind & kFontCIDKeyed) return -1;
  return fpGlyphNamesCodeOfUnicode(font->names, unicode);
}

}  // namespace

const char* fpFontGlyphNameOfCode(const FPFont* font, int code) {
  if (code == 0xFFFE) return "space";
  if (code == 0xFFFD) code = 0;
  const char* name = code >= 0 && code < 256 ? font->names[code] : nullptr;
  return name ? name : "notdef";
}

int fpGlyphNameToCode(const FPFont* font, const char* name) {
  return fpGlyphNameCode(name, font->encodingKind, font->numberedStyle);
}

int fpFontCodesToUnicodeInto(FPFont* font, const FPCharString* codes, int unicodeFlag, Entries* out) {
  // Cleared before the null check, so a null font or string gives success with an empty list, not
  // the entries of an earlier call.
  out->clear();
  if (!font || !codes) return 0;
  try {
    // Most codes give one value; ligatures and sequences add a few.
    out->reserve(static_cast<std::size_t>(codes->count) * 2);
    convert(font, codes, unicodeFlag, *out);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "fpFontCodesToUnicode");
  }
  return 0;
}

// Null comes back for null input as well as for a failed conversion; only the failure sets an
// error here.
FPCharString* fpFontCodesToUnicode(FPFont* font, const FPCharString* codes, int unicodeFlag) {
  if (!font || !codes) return nullptr;
  Entries out;
  if (fpFontCodesToUnicodeInto(font, codes, unicodeFlag, &out)) return nullptr;
  return fpCharStringDup(nullptr, out.data(), static_cast<int32_t>(out.size()));
}

int fpFontCodeToUnicode(FPFont* font, int code) {
  if (!font) return code;
  if (code == -2) return 32;
  if (font->kind & kFontControl) return code;
  bool cached = code >= 0 && code < 256;
  // A stored 0 counts as not known, so a code that converts to nothing is converted again at each
  // call.
  if (cached && font->unicodeByCode[code]) return font->unicodeByCode[code];
  Entries out;
  // Only the first value is kept: a code that maps to several gives just the first here, and all
  // of them in fpFontCodeToUnicodeString.
  int unicode = convertOne(font, code, out) && !out.empty() ? out[0].code : 0;
  if (cached) font->unicodeByCode[code] = static_cast<uint16_t>(unicode);
  return unicode;
}

char16_t* fpFontCodeToUnicodeString(FPFont* font, int code) {
  Entries out;
  if (code == -2)
    out.push_back({u' ', 0, 0, 0, 0});
  else if (!convertOne(font, code, out))
    return nullptr;
  // The new array passes to the caller. A code without values gives an empty text, which differs
  // from the null of a failure.
  auto* text = static_cast<char16_t*>(trvMalloc((out.size() + 1) * sizeof(char16_t), "fpFontCodeToUnicodeString"));
  if (!text) return nullptr;
  for (std::size_t i = 0; i < out.size(); ++i) text[i] = out[i].code;
  text[out.size()] = 0;
  return text;
}

int fpFontUnicodeToCode(FPFont* font, int unicode) {
  if (!font) return -1;
  bool cached = unicode >= 0 && unicode < 256;
  if (cached && font->codeByUnicode[unicode]) return font->codeByUnicode[unicode];
  int code = codeOfUnicode(font, unicode);
  // A font whose space has no width cannot draw it: the caller spaces by hand.
  if (unicode == 32 && code >= 0 && code != kFontUndrawableSpace && widthOf(font, code) == 0.0f)
    code = kFontUndrawableSpace;
  // Stored after the space check, so later calls get the replaced code without measuring the width
  // again.
  if (cached) font->codeByUnicode[unicode] = code;
  return code;
}

int fpFontCodeIsSpace(FPFont* font, int code) {
  // A ToUnicode map decides alone: the code must map to exactly one value, 32, and a glyph named
  // "space" does not count if the map says otherwise.
  if (font->toUnicode) {
    char16_t values[kCMapMaxValues];
    return fpCMapLookup(font->toUnicode, values, kCMapMaxValues, code) == 1 && values[0] == 32;
  }
  const char* name = code >= 0 && code < 256 ? font->names[code] : nullptr;
  return name && std::strcmp(name, "space") == 0;
}

int fpFontUnicodeUnreliable(const FPFont* font) { return font->nonStandardNames && !font->toUnicode; }

int fpFontNamesAreCodes(FPFont* font) {
  // The style of the names is tested first, as it costs nothing; the font program is read only
  // when the names look numbered. A program that cannot be read counts as not numbered, so the
  // answer is then 1.
  if (font->numberedStyle != kNumberedHex && font->numberedStyle != kNumberedDecimal) return 0;
  FPProgramGlyphs program = {};
  int numbering = fpFontProgramGlyphs(font, &program) == 0 ? program.numbering : kNumberedNone;
  return numbering != kNumberedHexNotCodes && numbering != kNumberedDecimalNotCodes;
}
