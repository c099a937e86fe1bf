// Templates expanded in the scope of a layout document or of one of its
// pages.
#include "export/output/layout_text.h"

#include <cstdlib>
#include <memory>

#include "analysis/driver/page_analyse.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

char16_t* expandInScope(TRVDoc* doc, int32_t page, TRVStyle* style, const char16_t* text, int* length) {
  *length = 0;
  // A null text is no failure: the result is null with the error cleared, while a missing output
  // map gives null with an error set.
  if (!text) {
    trvClearError();
    return nullptr;
  }
  if (!style || !style->outputMap) {
    trvSetError(kErrSyntax, "No output map set in style");
    return nullptr;
  }
  trvSetActiveDoc(doc);
  // Page -1 stands for the document as a whole. The scope set here is not undone on return;
  // trvPageExpandText and trvPictureExpandText put the page back to -1 themselves.
  doc->currentPage = page;
  trvSetActiveStyle(style);
  trvSetSchemeMode(0);
  char16_t* expanded = expandOutputText(doc, style->outputMap, text, nullptr);
  if (expanded) *length = static_cast<int>(istrlen(expanded));
  return expanded;
}

// The 8-bit template widened, expanded, and the widened copy freed.
template <typename Expand>
char16_t* expandNarrow(const char* text, int* length, Expand expand) {
  *length = 0;
  if (!text) {
    trvClearError();
    return nullptr;
  }
  // Lives until the return, so the wide copy outlasts the expansion that reads it.
  std::unique_ptr<char16_t, decltype(&std::free)> wide(istrdupc(text), &std::free);
  return wide ? expand(wide.get()) : nullptr;
}

}  // namespace

char16_t* trvDocExpandText(TRVDoc* doc, TRVStyle* style, const char16_t* text, int* length) {
  return expandInScope(doc, -1, style, text, length);
}

char16_t* trvDocExpandTextC(TRVDoc* doc, TRVStyle* style, const char* text, int* length) {
  return expandNarrow(text, length, [&](const char16_t* wide) { return trvDocExpandText(doc, style, wide, length); });
}

char16_t* trvPageExpandText(TRVPage* page, TRVStyle* style, const char16_t* text, int* length) {
  TRVDoc* doc = page->doc;
  char16_t* expanded = expandInScope(doc, page->index, style, text, length);
  // Done after a failed expansion too, so that page scope does not leak into later work on the
  // document.
  doc->currentPage = -1;
  trvSetActiveDoc(nullptr);
  return expanded;
}

char16_t* trvPageExpandTextC(TRVPage* page, TRVStyle* style, const char* text, int* length) {
  return expandNarrow(text, length, [&](const char16_t* wide) { return trvPageExpandText(page, style, wide, length); });
}

// The length stays -1 when the page analysis fails or the text is null; once expandInScope is
// reached it is 0 or the length of the result.
char16_t* trvPictureExpandText(DItem* picture, TRVStyle* style, const char16_t* text, int* length) {
  *length = -1;
  TRVPage* page = picture->owner;
  TRVDoc* doc = page->doc;
  page->outputPicture = picture;
  page->outputRect = picture->rect;
  doc->currentPage = page->index;
  trvSetActiveDoc(doc);
  trvSetActiveStyle(style);
  char16_t* expanded = nullptr;
  if (trvPageAnalyse(page) == 0) {
    // Here a null text is an error, so it is caught before expandInScope, which would clear the
    // error and return null quietly.
    if (!text) trvSetError(kErrDoesNotExist, "No valid text to parse");
    else expanded = expandInScope(doc, page->index, style, text, length);
  }
  // Cleared on failure as well, so the page keeps no pointer to the picture after the call.
  page->outputPicture = nullptr;
  doc->currentPage = -1;
  return expanded;
}
