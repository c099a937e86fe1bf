#include "analysis/lines/layout_line.h"
#include "core/base/error_status.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "export/begin/begin_edit.h"
#include "export/begin/begin_internal.h"

namespace {

// Ends with a blank, a hyphen or a break (a forced break needs no blank).
bool endsWithBlank(TLine* line) {
  const int u = fpTLGetCharCodeAtPos(line, line->count - 1);
  return u == 32 || u == '-' || u == 0xAD || u == kTLSoftSpace || fpTLIsControlChar(line->nodes[line->count - 1]);
}

const LayoutLine* nextKept(const LayoutLine* line) {
  for (line = line->next; line && (line->flags & kLineAbsorbed); line = line->next) {
  }
  return line;
}

// The blank between a line's last word and the next line's first: a soft
// space, which the saved page does not show (the source had none there).
int appendSoftSpace(TLine* line) {
  VisObj* blank = nullptr;
  return fpTLAppendCharLike(line, kTLSoftSpace, line->nodes[line->count - 1], &blank);
}

}  // namespace

TLine* fpTLParaFromLayout(LayoutLine* para, int styled, const LayoutPieces* pieces) {
  TLine* first = nullptr;
  TLine* last = nullptr;
  const float right = paraRightEdge(para);
  for (const LayoutLine* line = para; line; line = line->next) {
    if (line->flags & kLineAbsorbed) continue;
    trvClearError();
    TLine* tline = tlineFromPara(line, pieces);
    if (!tline) {
      if (trvGetError()) return nullptr;
      continue;
    }
    fpTLLinkLines(last, tline);
    if (!first) first = tline;
    last = tline;
    const LayoutLine* next = nextKept(line);
    // A break by intent ends a paragraph of its own, styled as the whole.
    if (next && endsParagraphByIntent(line, next, right)) {
      if (!styleLayoutParaPart(para, tline)) return nullptr;
    } else if (next && !endsWithBlank(tline) && appendSoftSpace(tline) != 0) {
      return nullptr;
    }
    tline->changed = 0;
  }
  if (!first || !styled) return first;
  return fpTLStyleLayoutPara(para, last);
}
