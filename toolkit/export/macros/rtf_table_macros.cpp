// The document's font and colour tables written as RTF's: RTFFONTTABLE and
// RTFCOLORTABLE.
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/stats/font_stats.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/text_format.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"

namespace {

constexpr int kCharsetBytes = 20;
constexpr uint32_t kNearWhite = 0xE6FFFF;
constexpr int kPale = 230;

// Refuses a piece that does not fit before writing any of it. Pieces written earlier stay in the
// buffer, so callers stop at the first error.
int putPart(char16_t** cur, char16_t* end, const std::string& text) {
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return macroRoomRanOut();
  return macroPutAscii(cur, end, text.c_str());
}

// These are RTF's family keywords without their leading f, which the format string in
// expandFontTable supplies.
const char* familyWord(int family) {
  switch (family) {
    case kFamilySerif: return "roman";
    case kFamilyOther: return "swiss";
    case kFamilyMonospace: return "modern";
    default: return "nil";
  }
}

int expandFontTable(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  // Has to come first: the active document is used below without a test for null.
  if (int rc = macroNeedsDocument("RTFFONTTABLE")) return rc;
  if (argc > 1) return trvSetError(kErrTooManyArguments, "RTFFONTTABLE");
  // Charset 0 is used when no argument is given, and the one value applies to all fonts of the
  // table.
  double charset = 0;
  if (argc == 1 && !macroNumberArg(argv[0], kCharsetBytes, &charset))
    return trvSetError(kErrSyntax, "Invalid character encoding for RTFFONTTABLE macro");
  const TRVDoc* doc = trvGetActiveDoc();
  if (int rc = putPart(cur, end, "{\\fonttbl\r\n")) return rc;
  for (int i = 0; i < doc->fontTableCount; ++i) {
    const std::string name = markupSafe(std::string(fontDisplayName(doc->fontTable[i].name)));
    char line[400];
    // The table position is the font number that RTF text refers to, so no entry may be skipped.
    // Position 2, a serif font and charset 0 give {\f2\froman\fcharset0 Name;}.
    std::snprintf(line, sizeof line, "{\\f%d\\f%s\\fcharset%d %s;}\r\n", i, familyWord(doc->fontTable[i].family),
                  static_cast<int>(charset), name.c_str());
    if (int rc = putPart(cur, end, line)) return rc;
  }
  return putPart(cur, end, "}\r\n");
}

int expandColourTable(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("RTFCOLORTABLE")) return rc;
  const TRVDoc* doc = trvGetActiveDoc();
  if (int rc = putPart(cur, end, "{\\colortbl\r\n")) return rc;
  // RTF numbers colours by their position in the table, so each colour gets its entry even if it
  // comes out equal to another.
  for (int i = 0; i < doc->colourCount; ++i) {
    const uint32_t c = doc->colours[i];
    int red = c >> 16 & 0xFF, green = c >> 8 & 0xFF, blue = c & 0xFF;
    // Darkens near-white colours to a pale grey. For a colour of 24 bits the first comparison
    // holds when red is above 230, so all three parts must exceed it: FFFFFF and F0F0F0 both
    // become 230, 230, 230, while FFFF00 stays as it is.
    if (c > kNearWhite && green > kPale && blue > kPale) red = green = blue = kPale;
    char line[64];
    std::snprintf(line, sizeof line, "{\\red%d\\green%d\\blue%d;}\r\n", red, green, blue);
    if (int rc = putPart(cur, end, line)) return rc;
  }
  return putPart(cur, end, "}\r\n");
}

}  // namespace

void registerRtfTableMacros(Srep* srep) {
  addNamedTarget(srep, "RTFFONTTABLE", expandFontTable);
  addNamedTarget(srep, "RTFCOLORTABLE", expandColourTable);
}
