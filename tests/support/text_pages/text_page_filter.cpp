/*
 * Decides which corpus pages can be held against poppler by walking a page's display list and its
 * annotations. The stricter test, for text pages, wants an upright page with no /Annots entry at
 * all and turns away whatever is drawn differently; the looser one, for reading order, lets links,
 * pictures and rotation pass.
 */
#include "support/text_pages/text_page_filter.h"

#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "doc/annots/annot.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"

namespace folvo::test {

namespace {

// Patterns and shadings are not drawn yet; calibrated colours are mapped to
// grey differently from poppler.
bool paintedLater(const FPColour& colour) {
  return colour.space == kSpacePattern || colour.space == kSpaceShade || colour.space == kSpaceCalGray ||
         colour.space == kSpaceCalRGB;
}

// True when the page shows text and nothing whose drawing waits for later work.
bool textOnly(FPPage* page) {
  // The walk goes to the end of the list even after text is found, since a later picture or
  // pattern still rules the page out. An empty list gives false.
  int error = 0;
  bool text = false;
  for (VisObj* node = fpPageGetVisList(page, &error); node; node = node->next) {
    if (node->kind == kVisImage || node->kind == kVisInlineImage) return false;
    if (node->kind == kVisText) {
      text = true;
      if (paintedLater(fpVisText(node)->fill) || paintedLater(fpVisText(node)->stroke)) return false;
    }
    // A path in plain colours is let through, so rules and boxes beside the text do not exclude a
    // page.
    if (node->kind == kVisPath && (paintedLater(fpVisPath(node)->fill) || paintedLater(fpVisPath(node)->stroke)))
      return false;
  }
  return text;
}

bool showsText(FPPage* page) {
  int error = 0;
  for (VisObj* node = fpPageGetVisList(page, &error); node; node = node->next)
    if (node->kind == kVisText) return true;
  return false;
}

bool linksOnly(FPPage* page) {
  // A page without /Annots passes, while an annotation without a subtype counts as something other
  // than a link.
  FPObj* annots = fpDictFind(page->dict, "Annots");
  if (!annots) return true;
  const int32_t count = fpObjArrayCount(annots);
  for (int32_t i = 0; i < count; ++i) {
    const FPName* subtype = fpAnnotGetSubtype(fpObjArrayGet(annots, i));
    if (!subtype || std::strcmp(subtype->text, "Link") != 0) return false;
  }
  return true;
}

}  // namespace

bool readingPageToCompare(FPPage* page) { return linksOnly(page) && showsText(page); }

bool textPageToCompare(FPPage* page) {
  return fpPageGetRotation(page) == 0 && !fpDictFind(page->dict, "Annots") && textOnly(page);
}

}  // namespace folvo::test
