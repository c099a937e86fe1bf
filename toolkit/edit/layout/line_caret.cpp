// The document's text caret, kept as its character so that it survives
// re-flow, which moves characters between lines.
#include "core/base/error_status.h"
#include "doc/model/document_styles.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/para_style.h"

int fpTLSetDocCaret(TLine* line, int32_t index) {
  VisObj* node = fpTLGetTextAtPos(line, index);
  if (!node) return trvGetError();
  FPDoc* doc = line->page->doc;
  doc->caretNode = node;
  doc->caretAtEnd = index >= line->count ? 1 : 0;
  return 0;
}

TLine* fpTLGetDocCaret(TLine* line, int32_t* index) {
  *index = 0;
  if (!line || !line->page) return nullptr;
  FPDoc* doc = line->page->doc;
  TLine* found = doc->caretNode ? fpTLFindCharPos(line, doc->caretNode, index) : nullptr;
  if (found && doc->caretAtEnd && *index < found->count) ++*index;
  return found;
}

namespace {

// The node in the galleys of every loaded page of the document.
TLine* findInDocument(FPDoc* doc, const VisObj* node, int32_t* index) {
  for (int32_t p = 0; p < doc->pageCount; ++p) {
    FPPage* page = doc->pages ? doc->pages[p] : nullptr;
    for (TextGalley* g = page ? page->galleys : nullptr; g; g = g->next)
      if (TLine* found = g->firstLine ? fpTLFindNode(g->firstLine, node, index) : nullptr) return found;
  }
  return nullptr;
}

}  // namespace

TLine* fpTLFindCharPos(TLine* line, const VisObj* node, int32_t* index) {
  *index = 0;
  if (!line || !node) return nullptr;
  TLine* found = fpTLFindNode(line, node, index);
  if (!found && line->page) found = findInDocument(line->page->doc, node, index);
  if (!found) {
    *index = 0;
    return nullptr;
  }
  fpTLNormaliseCaret(&found, index);
  return found;
}

namespace {

// A story without characters: its line gets a paragraph end, which then
// holds the document's first style.
int startEmptyStory(TLine* line) {
  if (int rc = fpTLSetLineEnd(line, kTLParaEnd)) return rc;
  FPDict* style = fpDocGetStyle(line->page->doc, "Style 1");
  return style ? fpTLSetParaStyle(line, style) : 0;
}

}  // namespace

int fpTLNormaliseCaret(TLine** line, int32_t* index) {
  TLine* l = *line;
  int32_t i = *index;
  if (!l) return 0;
  if (l->count == 0) {
    TLine* at = l;
    int32_t ai = 0;
    if (fpTLPrevPos(&at, &ai, l, 0) || fpTLNextPos(&at, &ai, l, 0)) {
      l = at;
      i = ai;
    }
  } else if (i > l->count) {
    fpTLPrevPos(&l, &i, l, i);
  }
  *line = l;
  *index = i;
  return l->count == 0 ? startEmptyStory(l) : 0;
}
