// Characters added at a line's end in the look of a character already there.
#include "core/base/error_status.h"
#include "doc/content/vis_obj.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"
#include "fonts/font/font_record.h"

namespace {

const VisObj* lastOrdinaryChar(const TLine* line) {
  for (int32_t i = line->count - 1; i >= 0; --i)
    if (!fpTLIsControlChar(line->nodes[i])) return line->nodes[i];
  return nullptr;
}

// The character whose font a blank at the line's end takes: the line's
// last, else the last of an earlier line, else the story's first.
const VisObj* blankModel(TLine* line) {
  for (const TLine* l = line; l; l = l->prev)
    if (const VisObj* node = lastOrdinaryChar(l)) return node;
  for (const TLine* l = line->next; l; l = l->next)
    for (int32_t i = 0; i < l->count; ++i)
      if (!fpTLIsControlChar(l->nodes[i])) return l->nodes[i];
  return nullptr;
}

// Word spacing reaches the single-byte code 32 of a simple font, or a code
// the font is known to draw blank. A font without a space glyph (a subset)
// would draw its missing-glyph shape, so it gets a soft space as well.
int blankFor(const VisObj* model) {
  FPFont* font = fpVisText(model)->font;
  const int code = fpFontUnicodeToCode(font, 32);
  const bool wordSpaced = code == 32 && !(font->kind & kFontCIDKeyed);
  return code >= 0 && (wordSpaced || fpFontIsSpaceCode(font, code)) ? 32 : kTLSoftSpace;
}

}  // namespace

int fpTLAppendCharLike(TLine* line, int ch, const VisObj* like, VisObj** out) {
  const VisText* lt = fpVisText(like);
  VisObj* node = fpTLNewChar(line->page, ch, nullptr, lt->font, lt->fontSize, lt->textMatrix.e, lt->textMatrix.f);
  if (!node) return trvGetError();
  VisText* t = fpVisText(node);
  t->textMatrix = lt->textMatrix;
  t->textHeight = lt->textHeight;
  t->fill = lt->fill;
  t->stroke = lt->stroke;
  t->renderMode = lt->renderMode;
  if (int rc = fpTLInsertNodeAt(line, line->count, node)) return rc;
  *out = node;
  return 0;
}

int fpTLAppendSpace(TLine* line) {
  if (!line) return trvSetError(kErrInvalidArgument, "fpTLAppendSpace");
  const VisObj* model = blankModel(line);
  VisObj* node = nullptr;
  if (model) return fpTLAppendCharLike(line, blankFor(model), model, &node);
  node = fpTLNewChar(line->page, 32, nullptr, nullptr, 0, 0, 0);
  return node ? fpTLInsertNodeAt(line, line->count, node) : trvGetError();
}
