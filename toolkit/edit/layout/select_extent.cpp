#include <cmath>

#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/select_lines.h"

namespace {

// What to add to an upright x of `line` to measure it in the frame of
// `frame`'s galley.
float galleyOffset(const TLine* line, const TLine* frame) {
  FPRect a, b;
  if (!line->galley || !frame->galley || !fpGalleyGetUprightBox(line->galley, &a) ||
      !fpGalleyGetUprightBox(frame->galley, &b))
    return 0;
  return b.left - a.left;
}

float rightIn(const TLine* line, const TLine* frame) { return line->box.right + galleyOffset(line, frame); }

// A paragraph's last line reaches to the line before it when the line
// before that (or else the next line) ends where that one does.
void alignLastLine(TLine* line) {
  TLine* prev = line->prev;
  if (!prev || prev->count == 0) return;
  const float edge = rightIn(prev, line);
  const TLine* witness = prev->prev ? prev->prev : line->next;
  if (witness && witness->count > 0 && std::fabs(rightIn(witness, line) - edge) <= 0.25f) line->rightLimit = edge;
}

int fixLine(TLine* line, void* user) {
  const int on = *static_cast<int*>(user);
  line->leftLimit = line->box.left;
  line->rightLimit = line->box.right;
  line->ownLimits = static_cast<uint8_t>(on != 0);
  line->changed = 1;
  if (on && fpTLLineEndsPara(line)) alignLastLine(line);
  const bool startsPara = !line->prev || fpTLLineEndsWithBreak(line->prev);
  TLine* next = line->next;
  if (startsPara && next && next->count > 0 && next->box.left + galleyOffset(next, line) < line->leftLimit)
    line->leftLimit -= fpTLGetParaReal(line, "TextIndent");
  return 0;
}

}  // namespace

void fpTLSelectFixLineWidth(TLSelect* selection, int on) { fpTLSelectForEachLine(selection, fixLine, &on); }
