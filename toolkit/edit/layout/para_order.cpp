// Reading order of a story that the analysis handed over bottom to top.
#include <vector>

#include "doc/content/vis_obj.h"
#include "edit/layout/lines.h"
#include "edit/layout/para_style.h"
#include "edit/layout/paragraphs.h"

namespace {

// The story's lines when every one lies at or below the next and there are
// at least two; empty otherwise.
std::vector<TLine*> upwardLines(TLine* first) {
  std::vector<TLine*> lines{first};
  for (TLine* line = first; line->next; line = line->next) {
    if (line->box.bottom > line->next->box.bottom) return {};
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
