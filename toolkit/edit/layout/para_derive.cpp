#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/model/document_styles.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/para_stats_internal.h"
#include "edit/styles/styles.h"
#include "edit/undo/text_undo_switch.h"

namespace {

// The lines of the paragraph from `first`: up to the line with its end, or
// the last line before an empty one.
std::vector<TLine*> paraLines(TLine* first) {
  std::vector<TLine*> lines;
  for (TLine* l = first; l && l->count > 0; l = l->next) {
    lines.push_back(l);
    if (fpTLLineEndsParaMark(l)) break;
  }
  return lines;
}

struct Edges {
  float left, right;
};

// The line's left and right edges, upright by its first glyph's angle, in
// the frame of `frame`'s galley.
Edges edgesOf(TLine* line, const TLine* frame) {
  const VisObj* first = line->nodes[0];
  const VisObj* last = line->nodes[fpTLLastVisibleIndex(line)];
  const double angle = -fpQuadAngle(&first->quad);
  FPPoint l = first->quad.p[1], r = last->quad.p[2];
  fpPointRotate(&l, angle, 0, 0);
  fpPointRotate(&r, angle, 0, 0);
  float shift = 0;
  FPRect a, b;
  if (line->galley != frame->galley && fpGalleyGetUprightBox(line->galley, &a) && fpGalleyGetUprightBox(frame->galley, &b))
    shift = b.left - a.left;
  return {l.x + shift, r.x + shift};
}

bool centredPair(const Edges& x, const Edges& y) {
  const float a = x.left - y.left, b = x.right - y.right;
  const bool wide = std::fabs(a) > 0.6f || std::fabs(b) > 0.6f;
  const bool sameSign = (a >= 0) == (b >= 0);
  return !(wide && (sameSign || std::fabs(std::fabs(b) - std::fabs(a)) > 5));
}

bool isGap(TLine* line, int32_t i) {
  const int u = fpTLGetCharCodeAtPos(line, i);
  return u == 32 || u == kTLSoftSpace || fpTLIsControlChar(line->nodes[i]);
}

// Whether `left` is where the first line's second word starts: the line
// after it then hangs under the text after a list mark or run-in label, as
// a list item's does, rather than being centred under it.
// The index of the line's second word; 0 when it has none.
int32_t secondWord(TLine* line) {
  int32_t i = 0;
  while (i < line->count && !isGap(line, i)) ++i;
  while (i < line->count && isGap(line, i)) ++i;
  return i < line->count ? i : 0;
}

bool hangsUnderSecondWord(TLine* line, const TLine* frame, float left) {
  const int32_t i = secondWord(line);
  if (i == 0) return false;
  const double angle = -fpQuadAngle(&line->nodes[i]->quad);
  FPPoint start = line->nodes[i]->quad.p[1];
  fpPointRotate(&start, angle, 0, 0);
  FPPoint lineStart = line->nodes[0]->quad.p[1];
  fpPointRotate(&lineStart, angle, 0, 0);
  return std::fabs(edgesOf(line, frame).left + (start.x - lineStart.x) - left) <= 0.6f;
}

// When the lines after `line` hang under its second word, the soft spaces
// before that word hold their gap.
void holdListGap(TLine* line, TLine* next) {
  if (!hangsUnderSecondWord(line, line, edgesOf(next, line).left)) return;
  for (int32_t i = secondWord(line) - 1; i > 0 && isGap(line, i); --i)
    if (fpTLGetCharCodeAtPos(line, i) == kTLSoftSpace) fpVisText(line->nodes[i])->textFlags |= kTextHoldsGap;
}

}  // namespace

int fpTLAlignmentOfLines(TLine* first) {
  std::vector<TLine*> lines = paraLines(first);
  const std::size_t n = lines.size();
  if (n == 0) return 'L';
  std::vector<Edges> e;
  for (TLine* l : lines) e.push_back(edgesOf(l, first));
  bool left = n > 1, right = true, centred = true;
  for (std::size_t i = 1; i + 1 < n; ++i) left = left && std::fabs(e[i].left - e[i + 1].left) <= 5;
  for (std::size_t i = 0; i + 2 < n; ++i) right = right && std::fabs(e[i].right - e[i + 1].right) <= 5;
  for (std::size_t i = 0; i + 1 < n; ++i) centred = centred && centredPair(e[i], e[i + 1]);
  TLine* breakLine = first;
  while (breakLine && !fpTLLineEndsWithBreak(breakLine) && breakLine->next) breakLine = breakLine->next;
  if (n == 2 && centred && hangsUnderSecondWord(lines[0], first, e[1].left)) centred = false;
  if (left && right && !fpTLLineEndsWithForcedBreak(breakLine)) return n >= 3 ? 'F' : (n == 2 && centred ? 'C' : 'L');
  const int holding = (left ? 1 : 0) + (right ? 1 : 0) + (centred ? 1 : 0);
  if (holding == 1) return right ? 'R' : (centred ? 'C' : 'L');
  return 'L';
}

namespace {

// The spacing the lines show becomes the spacing they return to when laid
// out again. In a justified paragraph the blanks' share of it is the
// justification's: only the spacing between two characters of a word (a
// kern, a letter-spaced or fullwidth piece) is kept.
void keepSourceSpacing(const std::vector<TLine*>& lines, bool justified) {
  for (TLine* l : lines)
    for (int32_t i = 0; i + 1 < l->count; ++i) {
      VisText* text = fpVisText(l->nodes[i]);
      if (justified && (isGap(l, i) || isGap(l, i + 1))) continue;
      text->sourceCharSpacing = text->charSpacing;
      if (!justified) text->sourceWordSpacing = text->wordSpacing;
    }
}

int putName(TLine* line, const char* key, const char* text) {
  FPName* name = fpNameIntern(text);
  if (!name) return trvGetError();
  FPObj value = fpObjMakeName(name);
  return fpTLSetParaProperty(line, key, &value);
}

}  // namespace

int fpTLWidenSqueezeLimitsFromLines(TLine* first) {
  float minChar = 1, maxChar = 1, minWord = 1, maxWord = 1;
  for (TLine* l = first; l; l = l->next) {
    if (l->charSqueeze > 0) minChar = std::fmin(minChar, l->charSqueeze), maxChar = std::fmax(maxChar, l->charSqueeze);
    if (l->wordSqueeze > 0) minWord = std::fmin(minWord, l->wordSqueeze), maxWord = std::fmax(maxWord, l->wordSqueeze);
    if (fpTLLineEndsWithBreak(l)) break;
  }
  return fpTLWidenSqueezeLimits(first, minChar, maxChar, minWord, maxWord);
}

namespace {

// A share of the line's largest size within which a character counts as
// set at the size of the line's text.
constexpr float kTextSizeShare = 0.85f;

// A piece is stacked where it steps off the character of the line's text
// before it: words of a scan drifting off a slanted baseline, a little
// further each, are running text.
bool holdsStackedPiece(TLine* line) {
  const float size = fpTLLineMaxFontSize(line);
  float before = 0;  // the rise of the character before
  for (int32_t i = 0; i < line->count; ++i) {
    const VisText* t = fpVisText(line->nodes[i]);
    if (isGap(line, i) || t->textHeight < kTextSizeShare * size) continue;
    if (std::fabs(t->baselineShift - before) > t->textHeight / 3) return true;
    before = t->baselineShift;
  }
  return false;
}

}  // namespace

void fpTLMarkSetApart(TLine* first) {
  const std::vector<TLine*> lines = paraLines(first);
  if (std::none_of(lines.begin(), lines.end(), holdsStackedPiece)) return;
  for (TLine* l : lines) l->setApart = 1;
}

int fpTLDeriveAlignment(TLine* first) {
  const int letter = fpTLAlignmentOfLines(first);
  if (int rc = putName(first, "TextAlign", fpTLAlignNameFromLetter(letter))) return rc;
  keepSourceSpacing(paraLines(first), letter == 'F');
  return letter == 'F' ? fpTLWidenSqueezeLimitsFromLines(first) : 0;
}

void fpTLDeriveParaGeometry(TLine* first) {
  FPRect galleyBox;
  for (TLine* p = first; p; p = fpTLNextParaFirstLine(p)) {
    if (p->count == 0 || !fpTLGetParaDict(p, nullptr) || !fpGalleyGetUprightBox(p->galley, &galleyBox)) {
      if (!fpTLNextParaFirstLine(p)) break;
      continue;
    }
    fpTLLineUpdateBox(p);
    std::vector<TLine*> lines = paraLines(p);
    FPRect run = p->box;
    float minFollowing = 1e30f;
    for (std::size_t i = 1; i < lines.size() && lines[i]->galley == p->galley; ++i) {
      fpRectUnion(&run, &run, &lines[i]->box);
      minFollowing = std::fmin(minFollowing, lines[i]->box.left);
    }
    const int letter = fpTLAlignmentOfLines(p);
    fpTLSetParaReal(p, "StartIndent", run.left - galleyBox.left);
    fpTLSetParaReal(p, "EndIndent", fpTLLineEndsParaMark(p) ? 0 : galleyBox.right - run.right);
    if (letter != 'L' && letter != 'F') continue;
    // The line after the first only when the paragraph goes on to it.
    TLine* next = lines.size() > 1 ? lines[1] : nullptr;
    if (next && next->galley == p->galley && p->box.left < next->box.left) {
      fpTLSetParaReal(p, "TextIndent", p->box.left - next->box.left);
      fpTLSetParaReal(p, "StartIndent", next->box.left - galleyBox.left);
      holdListGap(p, next);
    } else if (lines.size() > 1) {
      fpTLSetParaReal(p, "TextIndent", p->box.left - minFollowing);
    }
  }
}

float fpTLDetectLeading(TLine* a, TLine* b, const char** mode) {
  *mode = nullptr;
  if (fpTLLineEndsPara(a)) return 0;
  a->size = fpTLLineMaxFontSize(a);
  b->size = fpTLLineMaxFontSize(b);
  const float d = a->baseline - b->baseline;
  const float f = d < 2 || b->size <= 0 ? 1 : d / b->size * 0.8333333f;
  for (float step : {1.0f, 1.5f, 2.0f})
    if (std::fabs(f - step) <= 0.0001f) {
      *mode = "Auto";
      return f * 1.2f;
    }
  *mode = "Exactly";
  return d;
}

int fpTLDeriveLeading(TLine* first) {
  for (TLine* a = first; a && a->next; a = a->next) {
    TLine* b = a->next;
    if (fpTLLineEndsPara(a) || b->galley != a->galley) continue;
    const char* mode = nullptr;
    const float leading = fpTLDetectLeading(a, b, &mode);
    if (!mode) continue;
    if (int rc = putName(a, "LeadingMode", mode)) return rc;
    if (int rc = fpTLSetParaReal(a, "Leading", leading)) return rc;
  }
  return 0;
}

int fpTLDeriveSpaceAfter(TLine* line) {
  // While a story is built its paragraphs take the gap most of them show.
  if (line && !fpDocTextUndoOn(line->page->doc))
    if (int rc = tlSpaceAfterFromStats(line)) return rc;
  float last = 0;
  for (TLine* a = fpTLFirstLine(line); a && a->next; a = a->next) {
    if (!fpTLLineEndsParaMark(a)) continue;
    TLine* b = a->next;
    if (b->galley != a->galley) {
      if (int rc = fpTLSetParaReal(a, "SpaceAfter", last)) return rc;
      continue;
    }
    const float g = std::trunc(fpTLLineGapExcess(a, b, nullptr) * 100);
    if (std::fabs(g) < 10) continue;
    last = fpTLGetParaReal(a, "SpaceAfter") + g * 0.01f;
    if (int rc = fpTLSetParaReal(a, "SpaceAfter", last)) return rc;
  }
  return 0;
}
