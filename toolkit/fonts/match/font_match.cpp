// The two matchers over the built-in fonts and the standard names.
#include "fonts/match/font_match.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text/char_class.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

namespace {

// A slanted FontDescriptor: its ItalicAngle at least this far from 0.
constexpr float kItalicAngleEpsilon = 0.0001f;

std::string lowered(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) out.push_back(static_cast<char>(toLowerChar(static_cast<unsigned char>(*c))));
  return out;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::size_t sharedPrefix(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// What the matchers know of the wanted font.
struct Wanted {
  std::string name;  // BaseFont, lower-cased
  int32_t flags;     // the font's FontDescriptor Flags
};

// A symbol set (Symbol, Dingbats) stands in for a font flagged
// nonsymbolic, whose codes are text, only when its name starts with the
// set's family ("SymbolMT"), not when it merely holds it ("SegoeUISymbol").
bool symbolSetAllowed(const std::string& family, const Wanted& wanted) {
  if (!has(family, "symbol") && !has(family, "dingbats")) return true;
  return !(wanted.flags & kFontFlagNonsymbolic) || wanted.name.compare(0, family.size(), family) == 0;
}

std::vector<int> candidatesOf(const BuiltInFonts* fonts, const Wanted& wanted) {
  const bool courierAllowed = has(wanted.name, "courier") || (wanted.flags & kFontFlagFixedPitch);
  std::vector<int> out;
  for (int k = 0; k < fonts->count; ++k) {
    const std::string family = fonts->entries[k].family;
    const bool fits = has(wanted.name, family.c_str()) || sharedPrefix(family, wanted.name) > 4;
    if (fits && (courierAllowed || !has(family, "courier")) && symbolSetAllowed(family, wanted)) out.push_back(k);
  }
  return out;
}

int firstWithSlant(const BuiltInFonts* fonts, const std::vector<int>& among, bool upright) {
  for (int k : among)
    if ((fonts->entries[k].upright != 0) == upright) return k;
  return among.front();
}

// A slanted descriptor takes the first slanted candidate; otherwise a name
// saying italic or oblique takes the first slanted one, any other name the
// first upright one.
int slantChoice(const BuiltInFonts* fonts, const std::vector<int>& among, const Wanted& wanted, bool italicDescriptor) {
  if (italicDescriptor) return firstWithSlant(fonts, among, false);
  const bool slanted = has(wanted.name, "italic") || has(wanted.name, "oblique");
  return firstWithSlant(fonts, among, !slanted);
}

int chooseAmong(const BuiltInFonts* fonts, const std::vector<int>& candidates, const Wanted& wanted,
                bool italicDescriptor) {
  if (candidates.size() == 1) return candidates.front();
  std::vector<int> byWeight;
  for (int k : candidates) {
    const char* weight = fonts->entries[k].weight;
    if (*weight && has(wanted.name, weight)) byWeight.push_back(k);
  }
  if (byWeight.size() == 1) return byWeight.front();
  return slantChoice(fonts, byWeight.empty() ? candidates : byWeight, wanted, italicDescriptor);
}

// The standard family a font without candidates falls to, and its
// whole-degree italic angle.
const char* standardFamily(const Wanted& wanted, FPDict* descriptor, int32_t* angle) {
  *angle = 0;
  if (descriptor) {
    // A descriptor without integer Flags is read as Flags 0.
    const int32_t flags = fpDictIntOr(descriptor, "Flags", 0);
    *angle = static_cast<int32_t>(std::trunc(fpDictNumberOr(descriptor, "ItalicAngle", 0) + 0.5f));
    if (flags & kFontFlagFixedPitch) return "courier";
    return (flags & kFontFlagSerif) ? "times" : "helvetica";
  }
  if ((wanted.flags & kFontFlagSerif) || has(wanted.name, "roman"))
    return (wanted.flags & kFontFlagFixedPitch) ? "courier" : "times";
  return has(wanted.name, "ding") ? "zapfdingbats" : "helvetica";
}

int standardEntry(const BuiltInFonts* fonts, const Wanted& wanted, FPDict* descriptor) {
  int32_t angle = 0;
  const char* family = standardFamily(wanted, descriptor, &angle);
  const bool bold = has(wanted.name, "bold") || has(wanted.name, "black") || has(wanted.name, "demi");
  const bool upright = !(has(wanted.name, "italic") || angle != 0 || has(wanted.name, "oblique"));
  for (int k = 0; k < fonts->count; ++k) {
    const BuiltInFont& entry = fonts->entries[k];
    const std::string entryFamily = entry.family, weight = entry.weight;
    if (has(entryFamily, family) && has(weight, bold ? "bold" : "medium") && (entry.upright != 0) == upright) return k;
  }
  return 0;
}

}  // namespace

int fontMatchByName(const BuiltInFonts* fonts, const char* baseFont, int32_t fontFlags) {
  if (!fonts || !baseFont) return -1;
  const Wanted wanted{lowered(baseFont), fontFlags};
  const std::vector<int> candidates = candidatesOf(fonts, wanted);
  return candidates.empty() ? -1 : chooseAmong(fonts, candidates, wanted, false);
}

int fontMatchByDescriptor(const BuiltInFonts* fonts, const char* baseFont, int32_t fontFlags, FPDict* descriptor) {
  if (!fonts || fonts->count == 0 || !baseFont) return -1;
  const Wanted wanted{lowered(baseFont), fontFlags};
  const std::vector<int> candidates = candidatesOf(fonts, wanted);
  if (candidates.empty()) return standardEntry(fonts, wanted, descriptor);
  const bool italic = std::fabs(fpDictNumberOr(descriptor, "ItalicAngle", 0)) >= kItalicAngleEpsilon;
  return chooseAmong(fonts, candidates, wanted, italic);
}

void fontSubstituteName(const BuiltInFont* entry, int byDescriptor, int32_t fontFlags, char* out) {
  const std::string family = entry->family, weight = entry->weight;
  if (family == "symbol" || family == "zapfdingbats") {
    std::snprintf(out, kRawFontSubstituteNameSize, "%s", family == "symbol" ? "Symbol" : "ZapfDingbats");
    return;
  }
  const bool bold = weight == "bold" || weight == "demibold";
  const bool upright = entry->upright != 0;
  const char* const* styles;
  static const char* const kCourier[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
  static const char* const kTimes[] = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
  static const char* const kHelvetica[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                           "Helvetica-BoldOblique"};
  // A helvetica entry chosen by name stands for Helvetica, not Times: the
  // editing engine takes its metrics from this name.
  const bool helveticaByName = !byDescriptor && has(family, "helvetica");
  if (has(lowered(entry->file), "courier") || (byDescriptor && (fontFlags & kFontFlagFixedPitch)))
    styles = kCourier;
  else if ((!byDescriptor && !helveticaByName) || (byDescriptor && (fontFlags & kFontFlagSerif)))
    styles = kTimes;
  else
    styles = kHelvetica;
  std::snprintf(out, kRawFontSubstituteNameSize, "%s", styles[(upright ? 0 : 2) + (bold ? 1 : 0)]);
}
