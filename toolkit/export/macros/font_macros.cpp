// The font and colour of the text being written (the run state the run
// markup keeps in the active style), and the document's body text:
// FONTNAME, FONTFAMILY, HTMLFONTFAMILY, FONTSIZE, COLOR, COLORINDEX, and
// the RTF font and colour tables.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/stats/font_stats.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "core/text/text_format.h"
#include "doc/colour/colour_convert.h"
#include "export/macro/srep_write.h"
#include "export/macros/font_macros.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/style/font_band.h"
#include "export/style/trv_style.h"

namespace {

constexpr int kUnitBytes = 100;
constexpr std::size_t kFamilyLetters = 255;
constexpr int kHtmlSizes = 7;
// putSizeIn subtracts the band from 8, so this band comes out as HTML size 3.
constexpr int kHtmlNormalSize = 5;
// Only sizes above this are narrowed: a condensed font of 20 counts as 14 (20 * 0.7), while one of
// 16 stays 16.
constexpr float kAdjustAbove = 16;
constexpr float kCondensedShare = 0.7f;

// The statistics entry the macro describes: the run's font, or with the
// "BASE" name the body text's; null when there is none.
const FontStat* describedFont(const TRVDoc* doc, bool base) {
  // Without an active style the index is -1, and the range test below turns that and any stale
  // index into null. Callers must therefore expect null even inside a document.
  const TRVStyle* style = trvGetActiveStyle();
  const int index = base ? doc->bodyStat : style ? style->run.fontIndex : -1;
  return index >= 0 && index < doc->fontStatCount ? doc->fontStats[index] : nullptr;
}

// Holds only while the "BASE" name stands second in the registered list, as it does for FONTNAME,
// FONTFAMILY and FONTSIZE.
bool isBaseName(const NamedMacro* macro) { return macro->which == 1; }

// Every name goes through markupSafe first, so the room is checked against the converted text, not
// the original.
int putAscii(char16_t** cur, char16_t* end, const std::string& text) {
  return macroPutAscii(cur, end, markupSafe(text).c_str());
}

// A missing font, an empty font table and a font without an entry all count as kFamilyOther, so
// callers need no test of their own.
int familyClass(TRVDoc* doc, const FontStat* font) {
  if (!font || doc->fontTableCount <= 0) return kFamilyOther;
  const int entry = fontTableFind(doc, font->name);
  return entry >= 0 ? doc->fontTable[entry].family : kFamilyOther;
}

// Writes the display name, or with "index" the font's place in the font table. Without a font the
// first form writes nothing and the second writes -1.
int expandFontName(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsDocument("FONTNAME")) return rc;
  TRVDoc* doc = trvGetActiveDoc();
  const FontStat* font = describedFont(doc, isBaseName(macro));
  if (argc == 0) return font ? putAscii(cur, end, fontDisplayName(font->name)) : 0;
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for FONTNAME macro");
  if (istrcmpc(argv[0], "index") != 0)
    return trvSetError(kErrInvalidArgument, "[FONTNAME '%s'] - invalid argument", macroArgBytes(argv[0], 99).c_str());
  return macroPutFormatted(cur, end, 10, "%d", font ? fontTableFind(doc, font->name) : -1);
}

int expandFontFamily(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsDocument("FONTFAMILY")) return rc;
  TRVDoc* doc = trvGetActiveDoc();
  const FontStat* font = describedFont(doc, isBaseName(macro));
  if (argc == 0) {
    if (!font) return 0;
    std::string letters;
    // Stops at the first character that is no letter: the display name "Arial-Bold" gives "Arial",
    // and one that starts with a digit gives nothing. The cast is needed because isalpha is
    // undefined for negative values.
    for (const char* at = fontDisplayName(font->name); std::isalpha(static_cast<unsigned char>(*at)); ++at)
      if (letters.size() < kFamilyLetters) letters += *at;
    return putAscii(cur, end, letters);
  }
  if (argc > 1) return trvSetError(kErrSyntax, "Too many argument FONTFAMILY");
  const int family = familyClass(doc, font);
  if (istrcmpc(argv[0], "rtf") == 0) {
    static const char* const kRtf[] = {"nil", "roman", "swiss", "modern", "nil"};
    // The family number indexes the table; anything outside 1 to 4 falls back to entry 0, "nil".
    return putAscii(cur, end, kRtf[family >= 1 && family <= 4 ? family : 0]);
  }
  if (istrcmpc(argv[0], "html") == 0)
    return putAscii(cur, end, family == kFamilyMonospace ? "monospace" : family == kFamilyOther || family == kFamilySymbol
                                                                             ? "sans-serif"
                                                                             : "serif");
  return trvSetError(kErrSyntax, "Unknown argument for FONTFAMILY");
}

// Describes the run's font only and ignores arguments. Whatever is neither serif nor monospace, a
// missing font included, is written as "sans-serif".
int expandHtmlFontFamily(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("HTMLFONTFAMILY")) return rc;
  TRVDoc* doc = trvGetActiveDoc();
  const FontStat* font = describedFont(doc, false);
  const int entry = font ? fontTableFind(doc, font->name) : -1;
  const int family = entry >= 0 ? doc->fontTable[entry].family : 0;
  return putAscii(cur, end, family == kFamilySerif ? "serif" : family == kFamilyMonospace ? "monospace" : "sans-serif");
}

// Searches a lower-case copy, so "Cond", "Condensed" and "COMPRESSED" are all found whatever their
// case.
bool condensed(const FontStat* font) {
  std::string name = font->name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("cond") != std::string::npos || name.find("compres") != std::string::npos;
}

// Writes `size` in the unit named by the argument. The named units are tested first, then a
// leading digit, and "adjust" last, so that a unit given together with "adjust" still decides the
// form.
int putSizeIn(const TRVDoc* doc, float size, const char16_t* unit, bool adjusted, char16_t** cur, char16_t* end) {
  // RTF counts in half points: 12 gives 24, and 10.5 gives 21.
  if (istrcmpc(unit, "rtf") == 0) return macroPutFormatted(cur, end, 10, "%d", static_cast<int>(size * 2 + 0.5f));
  if (istrcmpc(unit, "html") == 0)
    return macroPutFormatted(cur, end, 10, "%d", 8 - fontBandInScale(doc, kHtmlSizes, kHtmlNormalSize, size));
  // Share of the body size, rounded: 18 over a body of 12 gives 150. A body size of 0 is tested
  // first to avoid dividing by it.
  if (istrcmpc(unit, "%") == 0) {
    const float body = doc->bodySize;
    return macroPutFormatted(cur, end, 10, "%d", static_cast<int>(body != 0 ? size * 100 / body + 0.5f : size * 100));
  }
  // A number multiplies the size: "1.5" turns 12 into "18.00". It must start with a digit, so ".5"
  // is not taken as one.
  if (unit[0] >= '0' && unit[0] <= '9') {
    double multiplier = 0;
    macroNumberArg(unit, kUnitBytes, &multiplier);
    return macroPutFormatted(cur, end, 10, "%.2f", size * multiplier);
  }
  if (istrcmpc(unit, "adjust") == 0 || adjusted) return macroPutFormatted(cur, end, 10, "%.2f", size);
  return trvSetError(kErrSyntax, "Bad parameter '%s' for FONTSIZE", macroArgBytes(unit, 99).c_str());
}

int expandFontSize(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsDocument("FONTSIZE")) return rc;
  const TRVDoc* doc = trvGetActiveDoc();
  const bool base = isBaseName(macro);
  // May be null for the "BASE" name, whose size comes from the document; that is why the narrowing
  // below tests it again.
  const FontStat* font = describedFont(doc, base);
  if (argc > 2) return trvSetError(kErrTooManyArguments, "FONTSIZE");
  // Must stay ahead of the size below, which reads the font for every name but the "BASE" one.
  if (!font && !base) return trvSetError(kErrNotInScope, argc ? "FONTSIZE, no active font." : "FONTSIZE macro");
  float size = base ? doc->bodySize : font->size;
  // Rounds to a whole number: 11.6 gives 12.
  if (argc == 0) return macroPutFormatted(cur, end, 20, "%d", static_cast<int>(size + 0.5f));
  // "adjust" may stand first or second, and the other argument is then the unit. For a condensed
  // font of 20, both ("adjust", "rtf") and ("rtf", "adjust") narrow it to 14 and write 28. Alone,
  // "adjust" is itself the unit and gives "14.00".
  const bool adjustFirst = istrcmpc(argv[0], "adjust") == 0;
  const bool adjust = adjustFirst || (argc == 2 && istrcmpc(argv[1], "adjust") == 0);
  if (adjust && font && size > kAdjustAbove && condensed(font)) size *= kCondensedShare;
  const char16_t* unit = adjustFirst && argc == 2 ? argv[1] : argv[0];
  return putSizeIn(doc, size, unit, adjust, cur, end);
}

// The colour's CMYK component `which` (0 to 3) on the 0 to 255 scale of a
// channel.
int cmykChannel(uint32_t colour, int which) {
  // The colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; each is scaled to
  // 0 to 1 for the conversion.
  const float rgb[3] = {static_cast<float>(colour >> 16 & 0xFF) / 255, static_cast<float>(colour >> 8 & 0xFF) / 255,
                        static_cast<float>(colour & 0xFF) / 255};
  float cmyk[4];
  fpColourRGBToCMYKf(cmyk, rgb);
  // Clamped before scaling, so the result stays within 0 to 255; 0.5 gives 128.
  return static_cast<int>(std::clamp(cmyk[which], 0.0f, 1.0f) * 255 + 0.5f);
}

int expandColour(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsDocument("COLOR")) return rc;
  const TRVStyle* style = trvGetActiveStyle();
  // No active style and a negative run colour both count as black, 0.
  const uint32_t colour = style && style->run.colour > 0 ? static_cast<uint32_t>(style->run.colour) : 0;
  if (argc == 0)
    return macroPutFormatted(cur, end, 7, "%02x%02x%02x", colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
  if (argc > 3) return trvSetError(kErrTooManyArguments, "COLOR");
  // The order carries meaning: positions 0 to 2 choose the shift for red, green and blue, and
  // positions 3 to 6 less 3 are the CMYK component.
  static const char* const kChannels[] = {"red", "grn", "blu", "cyan", "magenta", "yellow", "black"};
  int channel = -1;
  // Modifiers may come in any order. A second channel is an error, but of several formats the last
  // one counts.
  int format = 0;  // 0 hex, 1 %, 2 dec
  for (int i = 0; i < argc; ++i) {
    // Gives 7, the table's length, when the argument names no channel; it is then tried as a
    // format.
    const int found = static_cast<int>(std::find_if(std::begin(kChannels), std::end(kChannels),
                                                    [&](const char* w) { return istrcmpc(argv[i], w) == 0; }) -
                                       std::begin(kChannels));
    if (found < 7) {
      if (channel >= 0)
        return trvSetError(kErrSyntax, "COLOR: 1 modifier only: red | green | blue | cyan | magenta | yellow | black");
      channel = found;
    } else if (istrcmpc(argv[i], "hex") == 0) format = 0;
    else if (istrcmpc(argv[i], "%") == 0) format = 1;
    else if (istrcmpc(argv[i], "dec") == 0) format = 2;
    else return trvSetError(kErrInvalidArgument, "COLOR: '%s'", macroArgBytes(argv[i], 99).c_str());
  }
  // For the colour 0x1A2B3C, green is position 1, so the shift is 8 and the value 0x2B, or 43.
  // Yellow is position 5 and asks for component 2. Without a channel the value is the whole
  // colour.
  const long value = channel < 0 ? colour : channel < 3 ? colour >> (16 - 8 * channel) & 0xFF : cmykChannel(colour, channel - 3);
  // Percentages exist only for a single red, green or blue: a value of 43 gives 17 (16.86
  // rounded).
  if (format == 1) {
    if (channel < 0 || channel > 2) return trvSetError(kErrSyntax, "COLOR: %% requires red, green or blue");
    return macroPutFormatted(cur, end, 10, "%d", static_cast<int>(value * 100 / 255.0 + 0.5));
  }
  // Hexadecimal is not padded here, unlike the form without arguments: a channel of 5 gives "5".
  return macroPutFormatted(cur, end, 10, format == 2 ? "%ld" : "%lx", value);
}

int expandColourIndex(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "COLORINDEX");
  if (int rc = macroNeedsDocument("COLORINDEX")) return rc;
  TRVDoc* doc = trvGetActiveDoc();
  const TRVStyle* style = trvGetActiveStyle();
  // Without an active style the table is searched for colour 0.
  const int index = colourTableFind(doc, style ? static_cast<uint32_t>(style->run.colour) : 0);
  double offset = 0;
  // The optional argument shifts the index, for tables that don't count from the same start: index
  // 2 with "1" gives 3. Its fraction is dropped, so "1.9" also adds 1.
  if (argc == 1) macroNumberArg(argv[0], kUnitBytes, &offset);
  return macroPutFormatted(cur, end, argc ? 10 : 3, "%d", index + static_cast<int>(offset));
}

}  // namespace

// Both spellings belong to one target, and expandColour never asks which of them matched.
void registerColourMacro(Srep* srep) { addNamedTarget(srep, "COLOR|COLOUR", expandColour); }
void registerColourIndexMacro(Srep* srep) { addNamedTarget(srep, "COLORINDEX|COLOURINDEX", expandColourIndex); }
// The "BASE" name must stay second here and in the next two lists, since isBaseName tests for
// position 1.
void registerFontNameMacro(Srep* srep) { addNamedTarget(srep, "FONTNAME|FONTBASENAME", expandFontName); }
void registerFontFamilyMacro(Srep* srep) { addNamedTarget(srep, "FONTFAMILY|FONTBASEFAMILY", expandFontFamily); }
void registerFontSizeMacro(Srep* srep) { addNamedTarget(srep, "FONTSIZE|FONTBASESIZE", expandFontSize); }

// Brings HTTP_SAFE along with the font family, so a caller needs no separate
// registerHttpSafeMacro.
void registerHtmlMacros(Srep* srep) {
  addNamedTarget(srep, "HTMLFONTFAMILY", expandHtmlFontFamily);
  registerHttpSafeMacro(srep);
}
