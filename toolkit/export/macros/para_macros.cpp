// The paragraph being written: ALIGN, ISSNGLLINEPARA, INDENT, INDENTSIZE,
// MARGINSIZE and LEADING.
#include <cmath>
#include <string>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/emitter/emitter.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/macros/para_geometry.h"

namespace {

constexpr int kNumberBytes = 20;
constexpr float kIndentUnit = 0.7f;

// Galley alignment classes.
constexpr int kCentred = 1;
constexpr int kJustified = 2;
constexpr int kRaggedLeft = 4;

// Null covers both no current page and no paragraph on it; each caller decides whether that is an
// error.
const LayoutLine* currentPara() {
  const TRVPage* page = macroCurrentPage();
  return page ? page->outputPara : nullptr;
}

// Accepts the argument when macroNumberArg reports success or when the value ends up other than 0,
// so a zero passes only if macroNumberArg itself accepted it.
bool readNumber(const char16_t* text, double* value) { return macroNumberArg(text, kNumberBytes, value) || *value != 0; }

// Unlike paraMargin this is measured from the galley, not from the other lines, and it is not
// limited at 0: a first line starting left of its galley gives a negative indent.
float firstIndent(const LayoutLine* first) {
  const DItem* galley = paraGalley(first);
  FPRect box;
  fpQuadBBox(&box, &first->quad);
  return galley ? box.left - galley->rect.left : 0;
}

// Checks the whole length before writing, so a text that does not fit is refused with the macro's
// own message rather than begun.
int putWhole(char16_t** cur, char16_t* end, const char16_t* text, const char* message) {
  if (static_cast<std::ptrdiff_t>(istrlen(text)) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", message);
  return macroPut(cur, end, text);
}

int expandAlign(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  const LayoutLine* first = currentPara();
  DItem* galley = first ? paraGalley(first) : nullptr;
  const int alignment = galley ? galleyAlignment(galley) : 0;
  // Maps the alignment class to an argument position, which is not the class's own value: ragged
  // left is class 4 but argument 2, justified is class 2 but argument 3. Any other class, or no
  // paragraph or galley, takes argument 0. If the template gave too few arguments, nothing is
  // written and that is no error.
  const int which = alignment == kCentred ? 1 : alignment == kRaggedLeft ? 2 : alignment == kJustified ? 3 : 0;
  return which < argc ? putWhole(cur, end, argv[which], "ALIGN") : 0;
}

int expandSingleLine(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 2) return trvSetError(kErrTooManyArguments, "ISSNGLLINEPARA");
  const LayoutLine* first = currentPara();
  if (!first) return trvSetError(kErrNotInScope, "ISSNGLLINEPARA");
  // A paragraph has a single line exactly when its first line has no successor; macroTestText
  // picks the text for that outcome.
  return putWhole(cur, end, macroTestText(argc, argv, first->next == nullptr), "");
}

int expandIndent(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsPage("INDENT")) return rc;
  if (argc > 2) return trvSetError(kErrTooManyArguments, "Too many arguments for INDENT macro");
  double maximum = 0;
  if (argc == 2 && !readNumber(argv[1], &maximum)) return trvSetError(kErrSyntax, "Invalid maximum for INDENT macro");
  const LayoutLine* first = currentPara();
  if (!first) return trvSetError(kErrNotInScope, "INDENT macro out of Scope, no active Paragraph");
  // The size comes from the first line itself, and only when it has words; without a size the
  // count stays 0, which also avoids dividing by zero.
  const float size = first->wordCount > 0 ? first->startSize : 0;
  // One repeat stands for 0.7 of the font size, rounded to the nearest: an indent of 25 at size 10
  // is 25 / 7 + 0.5 = 4.07, so 4 copies. A negative indent gives no copies, as the loop does not
  // start.
  const long count = size > 0 ? static_cast<long>(firstIndent(first) / (kIndentUnit * size) + 0.5f) : 0;
  for (long i = 0; i < count; ++i)
    if (macroPut(cur, end, argv[0])) return macroRoomRanOut();
  return 0;
}

int expandIndentSize(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsPage("INDENTSIZE")) return rc;
  if (argc > 1) return trvSetError(kErrTooManyArguments, "INDENTSIZE");
  double multiplier = 1;
  if (argc == 1 && !readNumber(argv[0], &multiplier))
    return trvSetError(kErrSyntax, "Invalid multiplier for INDENTSIZE macro");
  const LayoutLine* first = currentPara();
  if (!first) return trvSetError(kErrNotInScope, "INDENTSIZE");
  // The multiplier is applied before rounding, so 12.5 points times 20 gives 250 and not 260.
  return macroPutFormatted(cur, end, 11, "%d", static_cast<int>(firstIndent(first) * multiplier + 0.5));
}

int expandMarginSize(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsPage("MARGINSIZE")) return rc;
  const LayoutLine* first = currentPara();
  if (!first) return trvSetError(kErrNotInScope, "MARGINSIZE");
  if (argc > 2) return trvSetError(kErrTooManyArguments, "MARGINSIZE");
  static const char* const kKinds[] = {"first", "left", "right"};
  int kind = -1;
  // The position found is passed on as a ParaMargin, so kKinds must keep the order of that enum.
  for (int k = 0; k < 3; ++k)
    if (istrcmpc(argv[0], kKinds[k]) == 0) kind = k;
  if (kind < 0) return trvSetError(kErrInvalidArgument, "MARGINSIZE");
  double multiplier = 1;
  if (argc == 2 && !readNumber(argv[1], &multiplier))
    return trvSetError(kErrSyntax, "Invalid multiplier for MARGINSIZE macro");
  // A paragraph was found through the current page, so the page cannot be null here.
  const float margin = paraMargin(macroCurrentPage(), first, kind);
  // Unless the document keeps its layout, the margin is already whole points when it is
  // multiplied: 12.6 times 20 comes out as 13 * 20 = 260, with layout kept as 252.
  return macroPutFormatted(cur, end, 11, "%d", static_cast<int>(margin * multiplier + 0.5));
}

int putSpacing(char16_t** cur, char16_t* end, const char16_t* unit, float spacing, int count, float size) {
  if (istrcmpc(unit, "in") == 0) return macroPutFormatted(cur, end, 10, "%3.2f", spacing / 72);
  if (istrcmpc(unit, "cm") == 0) return macroPutFormatted(cur, end, 10, "%3.2f", spacing / 72 * 2.54);
  if (istrcmpc(unit, "mm") == 0) return macroPutFormatted(cur, end, 10, "%3.2f", spacing / 72 * 25.4);
  if (istrcmpc(unit, "tw") == 0) return macroPutFormatted(cur, end, 10, "%.0f", spacing * 20.0);
  if (istrcmpc(unit, "per") == 0)
    return macroPutFormatted(cur, end, 10, "%.0f", size != 0 ? spacing * 100.0 / size : spacing);
  if (istrcmpc(unit, "em") == 0)
    return macroPutFormatted(cur, end, 10, "%3.2f", count == 1 || size == 0 ? 1.0 : spacing / size);
  if (istrcmpc(unit, "rtf") == 0) return macroPutFormatted(cur, end, 10, "%.0f", count == 1 ? 1.0 : spacing * -20.0);
  double multiplier = 0;
  if (!readNumber(unit, &multiplier)) return trvSetError(kErrSyntax, "Invalid multiplier for LEADING macro");
  return macroPutFormatted(cur, end, 10, "%3.2f", spacing * multiplier);
}

int expandLeading(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsPage("LEADING")) return rc;
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for LEADING macro");
  const LayoutLine* first = currentPara();
  if (!first) return trvSetError(kErrNotInScope, "LEADING macro out of Scope, no active page");
  int count = 0;
  const float spacing = averageLineSpacing(first, &count);
  if (argc == 0) return macroPutFormatted(cur, end, 3, "%3.1f", spacing);
  // A count below 1 is raised to 1, so that putSpacing handles it as a single line.
  return putSpacing(cur, end, argv[0], spacing, count < 1 ? 1 : count, galleyMainSizeOfLine(first));
}

}  // namespace

void registerAlignMacro(Srep* srep) { addNamedTarget(srep, "ALIGN", expandAlign); }
void registerSingleLineParaMacro(Srep* srep) { addNamedTarget(srep, "ISSNGLLINEPARA", expandSingleLine); }

void registerIndentMacros(Srep* srep) {
  addNamedTarget(srep, "INDENT", expandIndent);
  addNamedTarget(srep, "INDENTSIZE", expandIndentSize);
  addNamedTarget(srep, "MARGINSIZE", expandMarginSize);
}

void registerLeadingMacro(Srep* srep) { addNamedTarget(srep, "LEADING", expandLeading); }
