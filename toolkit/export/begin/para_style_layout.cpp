#include "analysis/galleys/galley_info.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "doc/page/page_record.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/para_style.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "export/begin/begin_edit.h"
#include "export/begin/begin_internal.h"

namespace {

struct FontAndSize {
  FPFont* font;
  float size;
};

// The paragraph's main font and size from the document's statistics; else
// the font of its first character at the line's size.
FontAndSize paraFont(LayoutLine* para, TLine* last) {
  char name[kLineFontNameSize] = {};
  float size = 0;
  paraMainFont(para->page, para, name, &size);
  const int stat = name[0] && size > 0 ? fontStatsFind(para->page->doc, size, name) : -1;
  if (stat >= 0 && para->page->doc->fontStats[stat]->font) return {para->page->doc->fontStats[stat]->font, size};
  TLine* first = fpTLParaFirstLine(last);
  for (int32_t i = 0; i < first->count; ++i)
    if (!fpTLIsControlChar(first->nodes[i])) return {fpVisText(first->nodes[i])->font, first->size};
  return {nullptr, first->size};
}

}  // namespace

namespace {

// The paragraph ending with `last` styled: its main font's style, reading
// order when `normalise`, a paragraph end, its alignment and leading. The
// story's first line; null with the error set.
TLine* styleLines(LayoutLine* para, TLine* last, bool normalise) {
  if (!para || !para->page || !last) {
    trvSetError(kErrInvalidArgument, "fpTLStyleLayoutPara");
    return nullptr;
  }
  const FontAndSize font = paraFont(para, last);
  FPDict* style = fpDocCreateStyle(last->page->doc, nullptr, font.font, font.size);
  if (!style || fpTLSetParaStyle(last, style) != 0) return nullptr;
  if (normalise) fpTLNormalisePara(last);
  TLine* end = normalise ? fpTLLastLine(last) : last;
  if (fpTLSetLineEnd(end, kTLParaEnd) != 0) return nullptr;
  TLine* first = fpTLParaFirstLine(end);
  if (fpTLDeriveAlignment(first) != 0 || fpTLDeriveLeading(first) != 0) return nullptr;
  fpTLMarkSetApart(first);
  return fpTLFirstLine(end);
}

}  // namespace

TLine* fpTLStyleLayoutPara(LayoutLine* para, TLine* last) { return styleLines(para, last, true); }

TLine* styleLayoutParaPart(LayoutLine* para, TLine* last) { return styleLines(para, last, false); }
