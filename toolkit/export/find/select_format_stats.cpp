/*
 * Applies a font, size or script change to a text selection, then walks its characters and empties
 * the document's font statistics once one shows a font and size they lack. The entry points differ
 * only in the edit they hand over.
 */
#include "export/find/select_format_stats.h"

#include "analysis/stats/font_stats.h"
#include "doc/content/vis_obj.h"
#include "edit/format/select_format.h"
#include "edit/layout/lines.h"

namespace {

// Clears the statistics at the first character whose font and size they
// lack.
void checkStats(TLSelect* selection, TRVDoc* doc) {
  // Without a document the formatting still stands; only this check is skipped.
  if (!doc) return;
  fpTLSelectForEachChar(selection, [](VisObj* node, TLine*, void* user) {
    auto* layout = static_cast<TRVDoc*>(user);
    VisText* text = fpVisText(node);
    char name[kFontStatNameSize] = {};
    // Index 0 is a match too, so only a negative result counts as lacking; control characters and
    // those without a font are passed over.
    if (!text->font || fpTLIsControlChar(node) ||
        fontStatsFind(layout, text->textHeight, getFontBaseName(text->font, name, sizeof name)) >= 0)
      return 0;
    fontStatsClear(layout);
    return 1;
  }, doc);
}

template <typename Apply>
int formatAndCheck(TLSelect* selection, TRVDoc* doc, Apply apply) {
  // Characters changed before a failure count as well.
  const int rc = apply();
  checkStats(selection, doc);
  // The caller gets the formatting's own result, whatever the check did.
  return rc;
}

}  // namespace

int trvSelectSetFont(TLSelect* selection, FPFont* font, TRVDoc* doc) {
  return formatAndCheck(selection, doc, [&] { return fpTLSelectSetFont(selection, font); });
}

int trvSelectSetFontSize(TLSelect* selection, float size, TRVDoc* doc) {
  return formatAndCheck(selection, doc, [&] { return fpTLSelectSetFontSize(selection, size); });
}

int trvSelectSetScript(TLSelect* selection, int32_t attribute, TRVDoc* doc) {
  return formatAndCheck(selection, doc, [&] { return fpTLSelectSetScript(selection, attribute); });
}
