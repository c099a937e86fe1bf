// The table macros: the table, row and cell being written (the page's
// output state) as spans, counts, indices, widths, the SYLK cell format and
// tests; and COUNTER, a number that lives as long as the process.
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/stats/font_stats.h"
#include "analysis/tables/table.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/named_macro.h"
#include "export/style/font_band.h"

namespace {

// Expands macros that describe the table being written, as the page's output state has it at that
// moment, plus COUNTER, which needs no table. Handlers other than ISINTABLE and COUNTER start with
// needScope, which collects the page, table, row and cell and fails if a needed one is missing.
// Plain numbers then go out through putNumber, and tests choose between their arguments with
// testText. Only gCounter is kept from one call to the next.
constexpr std::ptrdiff_t kNumberRoom = 11;
constexpr int kArgumentBytes = 30;
constexpr int kCounterBytes = 99;
constexpr float kTwips = 20;

// One value for the whole process, shared by all pages and documents; only COUNTER changes it, and
// nothing here resets it when a new document starts.
int gCounter = 0;

// Each of table, row and cell is null unless the pointer before it is set, so a non-null cell
// means that the table and row can be read too.
struct TableScope {
  TRVPage* page;
  DItem* table;
  TableRow* row;
  TableCell* cell;
};

TableScope tableScope() {
  TableScope scope{macroCurrentPage(), nullptr, nullptr, nullptr};
  scope.table = scope.page ? scope.page->outputTable : nullptr;
  scope.row = scope.table ? scope.table->table.currentRow : nullptr;
  scope.cell = scope.row ? scope.row->currentCell : nullptr;
  return scope;
}

// The page scope, then a table, a row and a cell as `depth` (1 to 3) asks,
// each missing one failing with its message.
int needScope(const char* name, int depth, const char* const messages[3], TableScope* scope) {
  if (int rc = macroNeedsPage(name)) return rc;
  *scope = tableScope();
  // The parts stand in the same order as the messages, and only the first `depth` of them are
  // looked at. That is why a handler asking for depth 1 can leave the other messages empty.
  const void* parts[3] = {scope->table, scope->row, scope->cell};
  for (int i = 0; i < depth; ++i)
    if (!parts[i]) return trvSetError(kErrNotInScope, "%s", messages[i]);
  return 0;
}

int putNumber(char16_t** cur, char16_t* end, long long number) {
  // At least 12 free units are demanded whatever the number's length, so even a single digit fails
  // when 11 remain.
  if (end - *cur <= kNumberRoom) return macroRoomRanOut();
  char text[32];
  std::snprintf(text, sizeof text, "%lld", number);
  return macroPutAscii(cur, end, text);
}

// The chosen text of a test macro: the first when `holds`, else the second
// when given; a first text "*" stands for nothing.
const char16_t* testText(int argc, char16_t** argv, bool holds) {
  // Callers must have refused an empty argument list, because argv[0] is read here. Only the first
  // text has the star rule: with the arguments * and x, a true test writes nothing and a false one
  // writes x.
  if (holds) return istrcmpc(argv[0], "*") == 0 ? u"" : argv[0];
  return argc > 1 ? argv[1] : u"";
}

int putTest(char16_t** cur, char16_t* end, int argc, char16_t** argv, bool holds, const char* name) {
  if (argc < 1 || argc > 2) return trvSetError(kErrTooManyArguments, "%s", name);
  const char16_t* text = testText(argc, argv, holds);
  if (static_cast<std::ptrdiff_t>(istrlen(text)) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", name);
  return macroPut(cur, end, text);
}

bool cellHasContent(const TableCell* cell) { return cell->items != nullptr; }

// Serves both ROWSPAN and COLSPAN and tells them apart by the first letter of the registered name,
// so the row macro's name must keep its R in front.
int expandSpan(const NamedMacro* macro, char16_t** cur, char16_t* end, int, char16_t**) {
  const bool rows = macro->names[0] == 'R';
  static const char* const kRowSpan[3] = {"ROWSPAN macro out of scope, no active table",
                                          "ROWSPAN macro out of scope, no active row",
                                          "ROWSPAN macro out of scope, no active cell"};
  static const char* const kColSpan[3] = {"COLSPAN macro out of Scope, no active table",
                                          "COLSPAN macro out of Scope, no active row",
                                          "COLSPAN macro out of Scope, no active cell"};
  TableScope scope;
  if (int rc = needScope(rows ? "ROWSPAN" : "COLSPAN", 3, rows ? kRowSpan : kColSpan, &scope)) return rc;
  return putNumber(cur, end, rows ? scope.cell->rowSpan : scope.cell->colSpan);
}

int expandNumCols(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  static const char* const kMessages[3] = {"NUMCOLS macro out of scope, no active table", "", ""};
  TableScope scope;
  if (int rc = needScope("NUMCOLS", 1, kMessages, &scope)) return rc;
  return putNumber(cur, end, tableColumnCount(scope.table));
}

int expandNumRows(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  static const char* const kMessages[3] = {"No table in scope", "", ""};
  TableScope scope;
  if (int rc = needScope("NUMROWS", 1, kMessages, &scope)) return rc;
  return putNumber(cur, end, tableRowCount(scope.table));
}

int expandRowIndex(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  static const char* const kMessages[3] = {"ROWINDEX macro out of Scope, no active table",
                                           "ROWINDEX macro out of Scope, no active row", ""};
  TableScope scope;
  if (int rc = needScope("ROWINDEX", 2, kMessages, &scope)) return rc;
  return putNumber(cur, end, scope.table->table.currentRowNumber);
}

int expandColIndex(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  static const char* const kMessages[3] = {"COLINDEX macro out of Scope, no active table",
                                           "COLINDEX macro out of Scope, no active row",
                                           "COLINDEX macro out of Scope, no active cell"};
  TableScope scope;
  if (int rc = needScope("COLINDEX", 3, kMessages, &scope)) return rc;
  return putNumber(cur, end, scope.row->currentCellNumber);
}

int expandColRight(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  static const char* const kMessages[3] = {"No table in scope", "No table row in scope", "No table cell in scope"};
  TableScope scope;
  if (int rc = needScope("COLRIGHT", 3, kMessages, &scope)) return rc;
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for COLRIGHT macro");
  const double distance = scope.cell->rect.right - scope.table->rect.left;
  // Without an argument the distance is rounded to a whole number and then multiplied by kTwips: a
  // table starting at 72 and a cell ending at 172.4 give 100.4, which becomes 100 and is written
  // as 2000.
  if (argc == 0) return putNumber(cur, end, static_cast<long long>(std::trunc(distance + 0.5)) * kTwips);
  double multiplier = 0;
  // The argument is refused only if macroNumberArg returns false and the value is still 0, so a
  // zero that it accepts is a valid multiplier.
  if (!macroNumberArg(argv[0], kArgumentBytes, &multiplier) && multiplier == 0)
    return trvSetError(kErrSyntax, "Invalid multiplier for COLRIGHT macro");
  // A multiplier takes the place of kTwips, and the product is cut instead of rounded: 100.4 times
  // 1.5 is 150.6, written as 150.
  return putNumber(cur, end, static_cast<long long>(std::trunc(distance * multiplier)));
}

const char* const kCellScope[3] = {"CELLWIDTH", "CELLWIDTH", "CELLWIDTH"};

int expandCellWidth(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  TableScope scope;
  if (int rc = needScope("CELLWIDTH", 3, kCellScope, &scope)) return rc;
  const float body = scope.page->doc->bodySize;
  if (body == 0) return trvSetError(kErrOutOfRange, "cellWidthGen");
  float width = scope.cell->rect.right - scope.cell->rect.left;
  const TableCell* next = scope.cell->next;
  // Takes the widths of the next colSpan - 1 cells off the cell's own width, stopping early if the
  // row has fewer. A width of 200 with a colSpan of 3 and following cells of 50 and 60 leaves 90.
  for (int i = 1; i < scope.cell->colSpan && next; ++i, next = next->next) width -= next->rect.right - next->rect.left;
  // The width is divided by half the body size and rounded, so 90 at a body size of 10 gives 90 *
  // 4 / 20 = 18. If the subtraction above went below zero, 0 is written.
  const long long characters = static_cast<long long>(std::trunc(width * 4 / (body * 2) + 0.5));
  return putNumber(cur, end, characters < 0 ? 0 : characters);
}

// The first word of a cell's galley, or null.
const WordRec* firstCellWord(const TableCell* cell) {
  const DItem* item = cell->items;
  if (!item || item->kind != kItemGalley || item->galley.paraCount == 0) return nullptr;
  const LayoutLine* line = item->galley.paras[0];
  return line && line->wordCount > 0 ? line->words[0] : nullptr;
}

int expandSylkFormat(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  static const char* const kMessages[3] = {"SYLKFORMAT", "SYLKFORMAT", "SYLKFORMAT"};
  TableScope scope;
  if (int rc = needScope("SYLKFORMAT", 3, kMessages, &scope)) return rc;
  static const char* const kStyles[4] = {"SM", "SDM", "SIM", "SIDM"};
  int code = 0;
  // A cell without a first word keeps both zeros and is written as SM0.
  int number = 0;
  if (const WordRec* word = firstCellWord(scope.cell)) {
    code = static_cast<int>(runAttributeBits(word->font, word->fontName) & 0x3);
    const TRVStyle* style = trvGetActiveStyle();
    const int band = style ? fontBandForSize(scope.page->doc, style, word->size) : 1;
    // With code 1 and band 2 the number is 1 + 8 + 2 = 11 and the macro writes SDM11. Each band
    // takes four numbers, one for each code, so two different pairs never share one. Without an
    // active style band 1 is used, so code 0 gives SM6.
    number = code + band * 4 + 2;
  }
  if (end - *cur <= kNumberRoom) return macroRoomRanOut();
  char text[32];
  std::snprintf(text, sizeof text, "%s%d", kStyles[code], number);
  return macroPutAscii(cur, end, text);
}

// The text without its backslashes (each keeps the character after it).
std::u16string unescaped(const char16_t* text) {
  std::u16string out;
  for (; *text; ++text) {
    // The test of text[1] leaves a lone backslash at the end in place and keeps the loop from
    // stepping past the terminator. A doubled backslash comes out as one.
    if (*text == '\\' && text[1]) ++text;
    out += *text;
  }
  return out;
}

int expandIsEmptyCell(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  TableScope scope;
  static const char* const kMessages[3] = {"ISEMPTYCELL", "ISEMPTYCELL", "ISEMPTYCELL"};
  if (int rc = needScope("ISEMPTYCELL", 3, kMessages, &scope)) return rc;
  if (argc < 1 || argc > 2) return trvSetError(kErrTooManyArguments, "ISEMPTYCELL");
  // The star rule is applied before the backslashes go, so an argument that arrives as \* writes a
  // star where a bare * writes nothing. The length is measured after unescaping, so dropped
  // backslashes need no room.
  const std::u16string text = unescaped(testText(argc, argv, !cellHasContent(scope.cell)));
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, "ISEMPTYCELL");
  return macroPut(cur, end, text.c_str());
}

int expandIsRowSpan(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  static const char* const kMessages[3] = {"ISROWSPAN", "ISROWSPAN", "ISROWSPAN"};
  TableScope scope;
  if (int rc = needScope("ISROWSPAN", 3, kMessages, &scope)) return rc;
  if (argc < 1 || argc > 2) return trvSetError(kErrTooManyArguments, "ISROWSPAN");
  if (scope.cell->rowSpan >= 2) return putTest(cur, end, argc, argv, true, "ISROWSPAN");
  if (scope.cell->covered) return putTest(cur, end, argc, argv, false, "ISROWSPAN");
  // A cell that neither spans rows nor is covered gets neither text, not the second one.
  return 0;
}

int expandIsTabBorder(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  static const char* const kMessages[3] = {"ISTABBORDER", "", ""};
  TableScope scope;
  if (int rc = needScope("ISTABBORDER", 1, kMessages, &scope)) return rc;
  return putTest(cur, end, argc, argv, scope.table->table.border != 0, "ISTABBORDER");
}

int expandIsInTable(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  const TRVPage* page = macroCurrentPage();
  return putTest(cur, end, argc, argv, page && page->outputTable, "ISINTABLE");
}

int expandColSpanChar(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  static const char* const kMessages[3] = {"COLSPANCHAR", "COLSPANCHAR", "COLSPANCHAR"};
  TableScope scope;
  if (int rc = needScope("COLSPANCHAR", 3, kMessages, &scope)) return rc;
  if (argc != 1) return trvSetError(kErrTooManyArguments, "COLSPANCHAR");
  // A colSpan of 3 with x writes xxx, and a colSpan of 0 writes nothing.
  for (int i = 0; i < scope.cell->colSpan; ++i)
    if (macroPut(cur, end, argv[0])) return macroRoomRanOut();
  return 0;
}

int expandCounter(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc == 0) return putNumber(cur, end, gCounter);
  if (argc > 2) return trvSetError(kErrTooManyArguments, "Too many arguments for COUNTER macro");
  if (argc == 2 && istrcmpc(argv[0], "set") != 0) return trvSetError(kErrSyntax, "COUNT");
  double value = 0;
  if (!macroNumberArg(argv[argc - 1], kCounterBytes, &value) && value == 0)
    return trvSetError(kErrOutOfRange, "COUNT");
  const int n = static_cast<int>(std::trunc(value));
  // With the counter at 10, a lone 5 makes it 15 and set 5 makes it 5. Fractions are cut toward
  // zero first, so -2.7 counts as -2. Neither form writes anything; a call without arguments is
  // what shows the value.
  gCounter = argc == 2 ? n : gCounter + n;
  return 0;
}

}  // namespace

void registerTableMacros(Srep* srep) {
  addNamedTarget(srep, "ROWSPAN", expandSpan);
  addNamedTarget(srep, "NUMCOLS", expandNumCols);
  addNamedTarget(srep, "COLSPAN", expandSpan);
  addNamedTarget(srep, "COLRIGHT", expandColRight);
  addNamedTarget(srep, "ROWINDEX", expandRowIndex);
  addNamedTarget(srep, "COLINDEX", expandColIndex);
  addNamedTarget(srep, "SYLKFORMAT", expandSylkFormat);
  addNamedTarget(srep, "CELLWIDTH", expandCellWidth);
  addNamedTarget(srep, "NUMROWS", expandNumRows);
  addNamedTarget(srep, "ISROWSPAN", expandIsRowSpan);
  addNamedTarget(srep, "ISEMPTYCELL", expandIsEmptyCell);
  addNamedTarget(srep, "ISTABBORDER", expandIsTabBorder);
  addNamedTarget(srep, "ISINTABLE", expandIsInTable);
  addNamedTarget(srep, "COLSPANCHAR", expandColSpanChar);
  addNamedTarget(srep, "COUNTER", expandCounter);
}
