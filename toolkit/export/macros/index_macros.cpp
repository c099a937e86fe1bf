// Style-sheet rows and the numbers items refer to them by: INFOTABLE
// expands one row template per font, colour, galley, picture, paragraph
// style or font style; FONTINDEX, GENSETINDEX, GALLEYINDEX, IMAGEINDEX,
// PARAINDEX and IINDEX give the row numbers; the IGIS tests describe a
// font-style row.
#include <cmath>
#include <cstring>
#include <string>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macro/srep_write.h"
#include "export/macros/index_state.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

// Numbers the rows of the style sheet and lets items refer to them by the same numbers. INFOTABLE
// picks a row template from the active style, makes each entry current through infotableSetRow,
// expands the template and gathers the text before writing it. The index macros read that current
// state from the style's run, the page's output fields or the row index, and so give the number of
// whatever is being written. The running flag and the document's current page are changed during a
// table and put back afterwards.
constexpr int kOffsetBytes = 20;

// Ties the argument of INFOTABLE to the entries it walks (`kind`) and to the slot of the style's
// row template (`key`).
struct RowKindName {
  const char* name;
  InfoRowKind kind;
  CssKey key;
};
constexpr RowKindName kRowKinds[] = {{"FontDef", kRowFont, kCssFontDef},         {"ColorDef", kRowColour, kCssColorDef},
                                     {"GalleyDef", kRowGalley, kCssGalleyDef},   {"PictureDef", kRowPicture, kCssPictureDef},
                                     {"ParaDef", kRowPara, kCssParaDef},         {"GenSetDef", kRowFontStyle, kCssGenSetDef}};

// Kinds whose entries belong to a page; the others belong to the document and need no page.
bool pageLevel(int kind) { return kind == kRowGalley || kind == kRowPicture || kind == kRowPara; }

// The fraction is cut towards zero, so 1.9 adds 1 and -1.9 adds -1. With no argument the offset is
// 0.
int offsetArg(int argc, char16_t** argv) {
  double offset = 0;
  if (argc == 1) macroNumberArg(argv[0], kOffsetBytes, &offset);
  return static_cast<int>(std::trunc(offset));
}

// The number of rows of a kind; -1 with the error set.
int32_t rowCount(TRVDoc* doc, TRVPage* page, int kind) {
  switch (kind) {
    case kRowFont: return doc->fontStatCount;
    case kRowColour: return doc->colourCount;
    case kRowFontStyle: return doc->markupFontCount;
    case kRowGalley: return pageGalleyCount(page);
    case kRowPicture: return pagePictureCount(page);
    // Paragraph rows are the only kind that must be built first, so this is the one case that can
    // fail. It also fills page->paraStats, which skipRow and infotableSetRow search afterwards.
    default: {
      int32_t count = 0;
      return createParaStatList(page, &count) == 0 ? count : -1;
    }
  }
}

// Leaves out paragraphs that another one stands for. If paragraphs 0 and 2 share representative 0,
// rows 0 and 1 are written and row 2 is skipped; the numbers aren't closed up, so they stay equal
// to what PARAINDEX gives.
bool skipRow(TRVPage* page, int kind, int32_t row) {
  if (kind != kRowPara) return false;
  for (const ParaStat* stat = page->paraStats; stat; stat = stat->next)
    if (stat->index == row) return stat->representative != row;
  return true;
}

int rowFailed(int kind, int32_t row, int32_t count) {
  // The message has to be taken before trvSetError replaces it with the new one that quotes it.
  const std::string message = trvGetErrorMsg();
  if (pageLevel(kind))
    return trvSetError(kErrParsing, "INFOTABLE expansuion failed, row %d of %d: %s", row, count, message.c_str());
  return trvSetError(kErrParsing, "INFOTABLE expansion failed: %s", message.c_str());
}

// Every row of the kind expanded, each non-empty one followed by CR LF.
int collectRows(TRVDoc* doc, TRVPage* page, TRVStyle* style, int kind, const char16_t* row, std::u16string* out) {
  const int32_t count = rowCount(doc, page, kind);
  if (count < 0) return trvGetError();
  const int32_t scope = doc->currentPage;
  // Rows of the document expand with no current page, so page state can't leak into them. Every
  // path out of the loop, including a failed row, passes the line that restores the page.
  if (!pageLevel(kind)) doc->currentPage = -1;
  int rc = 0;
  // A null or empty template ends the loop at once and gives an empty table, not an error.
  for (int32_t i = 0; i < count && rc == 0 && row && *row; ++i) {
    if (skipRow(page, kind, i)) continue;
    infotableSetRow(doc, i, kind, style);
    ScopedFree<char16_t> text(expandOutputText(doc, style->outputMap, row, nullptr));
    if (!text) {
      rc = rowFailed(kind, i, count);
      break;
    }
    if (*text) *out += std::u16string(text.get()) + u"\r\n";
  }
  doc->currentPage = scope;
  return rc;
}

// The page is looked up before collectRows changes doc->currentPage. Nothing is written until all
// rows have expanded, so a failed row leaves no partial table.
int runInfoTable(char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc != 1) return trvSetError(kErrTooManyArguments, "Too many arguments for INFOTABLE macro");
  TRVStyle* style = trvGetActiveStyle();
  TRVDoc* doc = trvGetActiveDoc();
  if (!style || !doc) return trvSetError(kErrNotInScope, "No Active style. INFOTABLE cannot operate.");
  const RowKindName* kind = nullptr;
  for (const RowKindName& k : kRowKinds)
    if (istrcmpc(argv[0], k.name) == 0) kind = &k;
  if (!kind) return trvSetError(kErrInvalidArgument, "INFOTABLE");
  TRVPage* page = macroCurrentPage();
  if (pageLevel(kind->kind) && !page) return trvSetError(kErrNotInScope, "INFOTABLE out of Scope, No pages");
  std::u16string rows;
  // A style without a style sheet has no template, which collectRows takes as no rows.
  const char16_t* row = style->css ? style->css->rows[kind->key] : nullptr;
  const int rc = collectRows(doc, page, style, kind->kind, row, &rows);
  // Runs before the result is looked at, so a failed table is cleaned up too. It must come after
  // collectRows has restored doc->currentPage, since that picks the page whose output fields are
  // cleared.
  infotableReset(style, doc);
  if (rc) return rc;
  return macroPut(cur, end, rows.c_str());
}

// Wrapping runInfoTable clears the flag on each of its early returns. PARAINDEX refuses to work
// while the flag is set, and the IGIS tests refuse while it is not.
int expandInfoTable(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  infotableSetRunning(true);
  const int rc = runInfoTable(cur, end, argc, argv);
  infotableSetRunning(false);
  return rc;
}

int expandFontIndex(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for FONTINDEX macro");
  const TRVStyle* style = trvGetActiveStyle();
  const TRVDoc* doc = trvGetActiveDoc();
  // `which` is 1 for FONTBASEINDEX, the second name of the target, which takes the document's body
  // font instead of the current one. With nothing current the index is -1, and an offset still
  // applies: -1 with offset 1 writes 0.
  const int32_t index = macro->which == 1 ? (doc ? doc->bodyStat : -1) : (style ? style->run.fontIndex : -1);
  return macroPutFormatted(cur, end, 10, "%d", index + offsetArg(argc, argv));
}

int expandGenSetIndex(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  const TRVStyle* style = trvGetActiveStyle();
  return macroPutFormatted(cur, end, 10, "%d", style ? style->run.fontStyleIndex : -1);
}

// An offset that doesn't parse is reported before a missing page. The galley is found by its
// rectangle, since the page keeps no pointer to the current one.
int expandGalleyIndex(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for GALLEYINDEX macro");
  if (argc == 1) {
    double offset = 0;
    if (!macroNumberArg(argv[0], kOffsetBytes, &offset)) return trvSetError(kErrSyntax, "Invalid offset for GALLEYINDEX macro");
    if (!macroCurrentPage()) return trvSetError(kErrNotInScope, "GALLEYINDEX out of scope, no active Page");
  } else if (int rc = macroNeedsPage("GALLEYINDEX")) {
    return rc;
  }
  TRVPage* page = macroCurrentPage();
  const int32_t count = pageGalleyCount(page);
  int32_t index = -1;
  // The comparison is bytewise, so outputRect must be an exact copy of the galley's rectangle, as
  // infotableSetRow makes it. Of galleys with identical rectangles the first is taken.
  for (int32_t i = 0; i < count && index < 0; ++i)
    if (std::memcmp(&pageGalley(page, i)->rect, &page->outputRect, sizeof(FPRect)) == 0) index = i;
  if (index < 0) return trvSetError(kErrDoesNotExist, "GALLEYINDEX currently referenced object is not a galley");
  if (argc == 1) {
    index += offsetArg(argc, argv);
    // The count itself is let through, which suits numbering from 1. With three galleys, index 2
    // and offset 1 give 3, while offset 2 gives 4 and falls back to 0.
    if (index < 0 || index > count) index = 0;
  }
  return macroPutFormatted(cur, end, 10, "%d", index);
}

int expandImageIndex(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsPage("IMAGEINDEX")) return rc;
  TRVPage* page = macroCurrentPage();
  // Pictures are matched by pointer, so outputPicture must be an item of this page's own list.
  const int32_t index = page->outputPicture ? pagePictureIndex(page, page->outputPicture) : -1;
  if (index < 0)
    return trvSetError(kErrDoesNotExist,
                       "IMAGEINDEX of currently referenced object is not a Picture, can't find the image.");
  return macroPutFormatted(cur, end, 10, "%d", index);
}

int expandParaIndex(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsPage("PARAINDEX")) return rc;
  if (infotableRunning())
    return trvSetError(kErrNotInScope,
                       "PARAINDEX macro out of Scope, must not be called as part of an argument in INFOTABLE.");
  TRVPage* page = macroCurrentPage();
  int32_t count = 0;
  // Builds the list when it is missing, so this has to precede paraStatOf, which only searches.
  if (createParaStatList(page, &count) != 0) return trvSetError(kErrCreateFailed, "PARAINDEX");
  const ParaStat* stat = page->outputPara ? paraStatOf(page, page->outputPara) : nullptr;
  // Writes the representative, not the paragraph's own index, because duplicates have no row of
  // their own. Without a known paragraph it writes 0.
  return macroPutFormatted(cur, end, 10, "%d", stat ? stat->representative : 0);
}

int expandIgis(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 2) return trvSetError(kErrTooManyArguments, "Too many arguments for IGIS.... macro");
  const TRVDoc* doc = trvGetActiveDoc();
  const int32_t row = infotableRowIndex();
  const auto* fonts = doc && doc->markupFonts ? reinterpret_cast<const MarkupFont*>(doc->markupFonts->data) : nullptr;
  // The row index outlives a table, so the running flag is tested as well as the range before the
  // entry is read.
  if (!infotableRunning() || !fonts || row < 0 || row >= doc->markupFontCount)
    return trvSetError(kErrNotInScope, "IGIS... macro");
  // In the order of the target's names.
  static const uint32_t kBits[] = {0x1, 0x2, 0x10, 0, 0x20, 0x40};
  const MarkupFont& entry = fonts[row];
  // IGISBASECOL, at position 3, tests for colour 0 instead of a style bit; its 0 in the table only
  // keeps the later names in place. IGISSUPSCR, at position 4, tests 0x20.
  const bool holds = macro->which == 3 ? entry.colour == 0 : (entry.style & kBits[macro->which]) != 0;
  return macroPut(cur, end, macroTestText(argc, argv, holds));
}

int expandIindex(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "IINDEX");
  if (end - *cur <= 4) return trvSetError(kErrBufferTooSmall, "IINDEX");
  // While duplicate paragraph styles are being merged, a fixed text replaces the number, so rows
  // that differ only in their index come out equal.
  if (!infotableRowValid()) return macroPutAscii(cur, end, "00");
  return macroPutFormatted(cur, end, 0, "%d", infotableRowIndex() + offsetArg(argc, argv));
}

}  // namespace

void registerIndexMacros(Srep* srep) {
  addNamedTarget(srep, "INFOTABLE", expandInfoTable);
  addNamedTarget(srep, "GALLEYINDEX", expandGalleyIndex);
  addNamedTarget(srep, "IMAGEINDEX", expandImageIndex);
  addNamedTarget(srep, "PARAINDEX", expandParaIndex);
  // The order of the names decides `which`, and through it the entry of kBits, so both must change
  // together.
  addNamedTarget(srep, "IGISBOLD|IGISITALIC|IGISMONOSPC|IGISBASECOL|IGISSUPSCR|IGISSUBSCR", expandIgis);
  addNamedTarget(srep, "GENSETINDEX", expandGenSetIndex);
  // FONTBASEINDEX must stay second, because expandFontIndex tests for position 1.
  addNamedTarget(srep, "FONTINDEX|FONTBASEINDEX", expandFontIndex);
  addNamedTarget(srep, "IINDEX", expandIindex);
  registerLeadingMacro(srep);
}
