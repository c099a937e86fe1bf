// The encoding set-up of simple fonts: base encodings, Differences (plain or
// matched against the font's program), the program's built-in Encoding and
// the symbolic kind.
#include "fonts/encoding/font_encoding.h"

#include <cstdio>
#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/dict_find.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/encoding/numbered_names.h"
#include "fonts/font/font_raw.h"

namespace {

// Calls `visit(code, name)` for each name of a Differences array with the
// code it is for: an integer sets the code, each name takes one and counts
// it up; codes outside 0 to 255 are skipped.
template <typename Visit>
void forEachDifference(FPArray* differences, Visit visit) {
  int32_t code = 0;
  for (int32_t i = 0; i < differences->count; ++i) {
    const FPObj* element = fpArrayGetObj(differences, i);
    if (!element) continue;
    if (element->type == kObjInt) {
      code = element->v.integer;
    } else if (element->type == kObjName) {
      if (code >= 0 && code < 256) visit(code, element->v.name);
      if (code < 256) ++code;
    }
  }
}

// True for a name of decimal digits whose value is below 256.
bool smallNumberName(const char* name) {
  int value = 0;
  for (const char* c = name; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + (*c - '0');
    if (value >= 256) return false;
  }
  return *name != '\0';
}

// Stores the names plainly: 1 when one of them is neither in the glyph-name
// list nor a small number.
int applyPlain(FPFont* font, FPArray* differences) {
  int nonStandard = 0;
  forEachDifference(differences, [&](int code, FPName* name) {
    font->names[code] = fpGlyphStdName(name->text);
    if (!fpGlyphIsKnown(name->text) && !smallNumberName(name->text)) nonStandard = 1;
  });
  return nonStandard;
}

// The name of code `code` in the font's base encoding, or null.
const char* baseName(const FPFont* font, int code) {
  int kind = font->encodingKind;
  if (kind < kEncodingSymbol) return fpEncodingGlyphName(code, kind);
  if (kind == kEncodingSymbol || kind == kEncodingZapfDingbats) {
    const char* names[256];
    return fpEncodingFillNames(names, kind)[code];
  }
  return nullptr;
}

int digitOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(c | 0x20);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
}

// The value of the digits of `base` that start `digits` (capped once it
// reaches 256), and whether they are all of `digits` (and there is one).
long leadingNumber(const char* digits, int base, bool* whole) {
  long value = 0;
  const char* c = digits;
  for (; *c && digitOf(*c) < base; ++c)
    if (value < 256) value = value * base + digitOf(*c);
  *whole = c != digits && *c == '\0';
  return value;
}

// The base-encoding name of the number after a name's first letter
// (hexadecimal for programs numbered in hexadecimal); null without one.
const char* nameOfNumber(const FPFont* font, const char* name, int numbering) {
  if (name[0] == '\0') return nullptr;
  int base = numbering == kNumberedHex ? 16 : 10;
  bool whole = false;
  long value = leadingNumber(name + 1, base, &whole);
  return digitOf(name[1]) < base && value < 256 ? baseName(font, static_cast<int>(value)) : nullptr;
}

// Differences matched against the program's glyph names: a name the
// program has stays, another numbered name takes the base-encoding name of
// its number.
void applyAgainstProgram(FPFont* font, FPArray* differences, const FPProgramGlyphs* program) {
  bool plain = program->numbering == kNumberedHexNotCodes || program->numbering == kNumberedDecimalNotCodes;
  forEachDifference(differences, [&](int code, FPName* name) {
    bool notdef = std::strcmp(name->text, ".notdef") == 0;
    FPName* cut = notdef ? name : fpGlyphNameCut(name);
    if (!cut) return;
    const char* text = cut->text;
    if (!plain && !notdef && !program->hasGlyph(program->program, text)) {
      const char* numbered = nameOfNumber(font, text, program->numbering);
      if (numbered) text = numbered;
    }
    font->names[code] = fpGlyphStdName(text);
  });
}

// A program whose built-in Encoding names its glyphs after their codes
// ("G41" at 0x41 or "g65" at 65): the font's names become the program's
// numbered names where the program has them.
void renameToProgramNumbering(FPFont* font, const FPProgramGlyphs* program) {
  if (!program->encoding) return;
  int style = kNumberedNone;
  char letter = 0;
  for (int position = 0; position < 256; ++position) {
    const char* name = program->encoding[position];
    bool hexWhole = false, decimalWhole = false;
    if (!name || !std::strchr("CGcg", name[0]) || name[0] == '\0' || std::strlen(name) > 5) continue;
    long hex = leadingNumber(name + 1, 16, &hexWhole);
    long decimal = leadingNumber(name + 1, 10, &decimalWhole);
    if (!hexWhole) continue;
    letter = name[0];
    if (decimalWhole && decimal == position) style = kNumberedDecimal;
    if (hex == position) style = kNumberedHex;
  }
  if (!letter) return;
  for (int code = 0; code < 256; ++code) {
    if (font->names[code] && std::strcmp(font->names[code], ".notdef") == 0) continue;
    char text[8];
    std::snprintf(text, sizeof text, style == kNumberedHex ? "%c%x" : "%c%d", letter, code);
    if (!program->hasGlyph(program->program, text)) continue;
    FPName* name = fpNameIntern(text);
    if (name) font->names[code] = fpGlyphStdName(name->text);
  }
}

// The program's own Encoding array replaces the names it gives.
void applyBuiltInEncoding(FPFont* font, const FPProgramGlyphs* program) {
  if (!program->encoding) return;
  for (int code = 0; code < 256; ++code) {
    const char* name = program->encoding[code];
    if (!name) continue;
    FPName* interned = fpNameIntern(name);
    if (!interned) continue;
    font->names[code] = fpGlyphStdName(interned->text);
    if (!fpGlyphIsKnown(name)) font->nonStandardNames = 1;
  }
  font->encodingKind = kEncodingOwnNames;
}

// A TrueType program whose code table is short or draws the control codes
// has codes of its own.
void applyTrueTypeRule(FPFont* font, const FPProgramGlyphs* program) {
  if (program->trueType && (program->codeTableSize < 24 || program->mapsLowCodes))
    font->encodingKind = kEncodingOwnNames;
}

void fillNames(FPFont* font, int kind) { fpEncodingFillNames(font->names, kind); }

// The font's program as the set-up reads it: the one given, or the font's
// own read at the first name the Encoding leaves to it.
class ProgramSource {
 public:
  explicit ProgramSource(const FPProgramGlyphs* given) : program_(given), asked_(true) {}
  explicit ProgramSource(FPFont* font) : font_(font) {}

  const FPProgramGlyphs* get() {
    if (!asked_ && fpFontProgramGlyphs(font_, &read_) == 0) program_ = &read_;
    asked_ = true;
    return program_;
  }
  bool asked() const { return asked_; }

 private:
  FPFont* font_ = nullptr;
  FPProgramGlyphs read_ = {};
  const FPProgramGlyphs* program_ = nullptr;
  bool asked_ = false;
};

void setUpWithoutEncoding(FPDoc* doc, FPFont* font, ProgramSource& source) {
  int kind = fpFontSymbolicKind(doc, font);
  font->encodingKind = static_cast<uint8_t>(kind);
  fillNames(font, kind);
  const FPProgramGlyphs* program = source.get();
  if (!program || program->numbering != kNumberedNone || program->rangeEncoding) return;
  applyBuiltInEncoding(font, program);
  applyTrueTypeRule(font, program);
}

void setUpFromDictionary(FPDoc* doc, FPFont* font, FPDict* encoding, ProgramSource& source) {
  font->encodingKind = kEncodingOwnNames;
  FPName* base = fpDictFindName(encoding, "BaseEncoding");
  if (base) {
    fillNames(font, fpEncodingKindByName(base->text));
  } else {
    int kind = fpFontSymbolicKind(doc, font);
    font->encodingKind = static_cast<uint8_t>(kind);
    fillNames(font, kind);
  }
  FPArray* differences = fpDictFindArray(encoding, "Differences");
  if (!differences) return;
  font->hasDifferences = 1;
  if (base) {
    font->nonStandardNames = static_cast<uint8_t>(applyPlain(font, differences));
  } else {
    font->differencesWithoutBase = 1;
    const FPProgramGlyphs* program = source.get();
    if (program && program->numbering != kNumberedNone) {
      if (program->numbering == kNumberedHex || program->numbering == kNumberedDecimal)
        renameToProgramNumbering(font, program);
      applyAgainstProgram(font, differences, program);
    } else {
      if (program) applyBuiltInEncoding(font, program);
      if (applyPlain(font, differences)) font->nonStandardNames = 1;
    }
  }
  font->numberedStyle = static_cast<uint8_t>(fpGlyphNamesNumberedStyle(font->names));
}

void setUp(FPFont* font, ProgramSource& source) {
  FPDoc* doc = font->dict->owner;
  for (const char*& name : font->names) name = nullptr;
  font->hasDifferences = font->differencesWithoutBase = font->nonStandardNames = 0;
  font->numberedStyle = kNumberedNone;
  FPObj* encoding = fpDictFind(font->dict, "Encoding");
  if (encoding && encoding->type == kObjName && encoding->v.name->length == 0) encoding = nullptr;
  if (!encoding) {
    setUpWithoutEncoding(doc, font, source);
  } else if (encoding->type == kObjName) {
    int kind = fpEncodingKindByName(encoding->v.name->text);
    font->encodingKind = static_cast<uint8_t>(kind);
    fillNames(font, kind);
  } else if (encoding->type == kObjDict) {
    setUpFromDictionary(doc, font, encoding->v.dict, source);
  }
}

}  // namespace

int fpFontSetEncodingWith(FPFont* font, const FPProgramGlyphs* program) {
  ProgramSource source(program);
  setUp(font, source);
  return 0;
}

int fpFontSetEncoding(FPFont* font) {
  // Reading a Type 1 program changes nothing else of the font, so it waits
  // for a name the Encoding leaves to it, else for the font's first load.
  // Other programs change the font as they load (a TrueType symbol map sets
  // its encoding kind) and are read first; so is the program of a font with
  // standard metrics, which the subsetter tells by its loaded program.
  const bool waits = !(font->kind & kFontBuiltInMetrics) && fpFontHasType1Program(font);
  ProgramSource source(font);
  if (!waits) source.get();
  setUp(font, source);
  font->programUnread = source.asked() ? 0 : 1;
  return 0;
}

int fpFontSymbolicKind(FPDoc* doc, FPFont* font) {
  FPName* name = fpDictFindName(font->dict, "BaseFont");
  if (!name) name = fpDictFindName(font->dict, "Name");
  const char* text = name ? name->text : "";
  if (font->descriptor.flags & kFontFlagSymbolic) {
    int kind = -1;
    if (std::strcmp(text, "Symbol") == 0 || std::strstr(text, "+Symbol")) kind = kEncodingSymbol;
    if (std::strncmp(text, "Zapf", 4) == 0 || std::strstr(text, "+Zapf")) kind = kEncodingZapfDingbats;
    if (kind >= 0) {
      font->encodingKind = static_cast<uint8_t>(kind);
      return kind;
    }
  }
  if (font->kind & kFontBuiltInMetrics) {
    font->encodingKind = kEncodingStandard;
    return kEncodingStandard;
  }
  return fpDocProducerKind(doc);
}

FPName* fpGlyphNameCut(FPName* name) {
  if (!name || std::strcmp(name->text, ".notdef") == 0) return name;
  uint16_t length = 0;
  while (length < name->length && fpGlyphIsNameChar(static_cast<unsigned char>(name->text[length]))) ++length;
  if (length == name->length) return name;
  char text[kNameMaxLength + 1];
  std::memcpy(text, name->text, length);
  text[length] = '\0';
  return fpNameIntern(text);
}
