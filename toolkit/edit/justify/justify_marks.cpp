// After a paragraph is set, each line's break or paragraph-end mark takes
// the size of the line's largest character, so that the caret and the
// line's height follow the text.
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/justify/justify_internal.h"
#include "edit/layout/lines.h"
#include "edit/undo/text_layout_undo.h"

namespace {

constexpr int32_t kUndoMarkSize = 0x8016;

bool isLineMark(const VisObj* node) {
  const int code = fpTLControlCode(node);
  return code == kTLParaEnd || code == kTLParaMark || code == kTLForcedBreak;
}

float largestOtherSize(const TLine* line) {
  float size = 0;
  for (int32_t i = 0; i + 1 < line->count; ++i)
    if (!fpTLIsControlChar(line->nodes[i]) && fpVisText(line->nodes[i])->fontSize > size)
      size = fpVisText(line->nodes[i])->fontSize;
  return size;
}

int resizeMark(TLine* line) {
  VisObj* mark = line->nodes[line->count - 1];
  const float size = largestOtherSize(line);
  VisText* text = fpVisText(mark);
  if (size <= 0 || text->fontSize == size) return 0;
  FPPage* page = line->page;
  const float old = text->fontSize;
  // The record holds what every size record holds, the old height; undo
  // scales the sizes and spacings back by it and restores the matrix.
  const float oldHeight = text->textHeight;
  if (int rc = fpTLUndoSave(page->doc->select, mark, &oldHeight, sizeof oldHeight, kUndoMarkSize, page->index))
    return rc;
  if (old > 0) {
    const float scale = size / old;
    text->textMatrix.a *= scale;
    text->textMatrix.b *= scale;
    text->textMatrix.c *= scale;
    text->textMatrix.d *= scale;
    text->textHeight *= scale;
    text->charSpacing *= scale;
    text->wordSpacing *= scale;
    text->sourceCharSpacing *= scale;
    text->sourceWordSpacing *= scale;
  } else {
    text->textHeight = size;
  }
  text->fontSize = size;
  fpPageSetModified(page);
  fpTLPlaceFrom(line, line->count - 1, text->textMatrix);
  return 0;
}

}  // namespace

int resizeLineMarks(TLine* first, TLine* paraEnd) {
  for (TLine* line = first; line; line = line == paraEnd ? nullptr : line->next)
    if (line->count > 0 && isLineMark(line->nodes[line->count - 1]))
      if (int rc = resizeMark(line)) return rc;
  return 0;
}
