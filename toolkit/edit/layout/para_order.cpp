// Reading order of a story that the analysis handed over bottom to top.
#include <cmath>
#include <vector>

#include "doc/content/text_node.h"

#include "doc/content/vis_obj.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/para_style.h"
#include "edit/layout/paragraphs.h"

namespace {

// The direction that is up for the story's text, page space: square to the
// way its first character runs. Null when that runs level in the page's
// upright space (the lines' upright boxes then tell up from down).
bool textUp(TLine* first, FPPoint* up) {
  for (TLine* line = first; line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i) {
      if (fpTLIsControlChar(line->nodes[i])) continue;
      const FPMatrix& m = fpVisText(line->nodes[i])->textMatrix;
      const double length = std::hypot(m.a, m.b);
      if (length < 1e-6) return false;
      FPPoint from = {m.e, m.f}, to = {static_cast<float>(m.e + m.a / length), static_cast<float>(m.f + m.b / length)};
      tlPointToUpright(line->page, &from);
      tlPointToUpright(line->page, &to);
      if (std::fabs(to.y - from.y) < 0.02f && to.x > from.x) return false;
      *up = {static_cast<float>(-m.b / length), static_cast<float>(m.a / length)};
      return true;
    }
  return false;
}

// How high the line stands: its upright foot, or with `up` its origin's
// height along that direction.
float height(const TLine* line, const FPPoint* up) {
  if (!up) return line->box.bottom;
  return line->originX * up->x + line->originY * up->y;
}

// The story's lines when every one lies at or below the next and there are
// at least two; empty otherwise.
std::vector<TLine*> upwardLines(TLine* first) {
  FPPoint up;
  const FPPoint* direction = textUp(first, &up) ? &up : nullptr;
  std::vector<TLine*> lines{first};
  for (TLine* line = first; line->next; line = line->next) {
    if (height(line, direction) > height(line->next, direction)) return {};
    lines.push_back(line->next);
  }
  return lines.size() >= 2 ? lines : std::vector<TLine*>{};
}

// A break or paragraph end that no longer ends its paragraph becomes a soft
// space, spaced again with its line.
void softenEnd(TLine* line) {
  if (line->count == 0) return;
  VisObj* end = line->nodes[line->count - 1];
  const int code = fpTLControlCode(end);
  if (code != kTLForcedBreak && code != kTLParaEnd && code != kTLParaMark) return;
  fpVisText(end)->glyphs->entries[0].code = kTLSoftSpace;
  end->tag = {};
  fpTLComputeSpacing(line);
}

}  // namespace

void fpTLNormalisePara(TLine* line) {
  TLine* first = fpTLFirstLine(line);
  if (!first) return;
  std::vector<TLine*> lines = upwardLines(first);
  if (lines.empty()) return;
  ParaDict* dict = fpTLGetParaDict(lines.back(), nullptr);
  TextGalley* galley = first->galley;
  TLine* before = nullptr;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    (*it)->prev = before;
    if (before) before->next = *it;
    before = *it;
  }
  before->next = nullptr;
  for (TLine* l = lines.back(); l->next; l = l->next) softenEnd(l);
  if (galley && galley->firstLine == first) galley->firstLine = lines.back();
  if (dict) fpTLSetParaStyle(lines.back(), dict);
}
