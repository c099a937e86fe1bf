// Recognising decorations when a page's text becomes editable: thin lines
// and bars lying under or through a stretch of characters become their
// underline or strike-through, and leave the page.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/chain.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/colour/colour_families.h"
#include "doc/content/path_geometry.h"
#include "doc/content/path_shape.h"
#include "doc/page/page_list.h"
#include "edit/decor/decoration_detect_internal.h"
#include "edit/decor/decoration_internal.h"
#include "edit/decor/decorations.h"
#include "edit/layout/lines.h"
#include "edit/undo/text_undo_switch.h"

namespace {

// How far the boxes reach beyond a stretch's ends, and how far a line may
// start or end from the characters it spans.
constexpr float kBoxReach = 2;
constexpr float kEndSlack = 5;
// Both zones grow with the text: at size 12 the underline zone reaches about 4.9 below the
// stretch's start height and the strike zone 6 above it.
constexpr float kUnderlineDepth = 0.33333334f + 0.0757f;
constexpr float kStrikeHeight = 0.5f;
constexpr float kStrikeMaxThickness = 0.65f;
// A rule recognised keeps its own thickness and place; only one drawn as the
// automatic one would be drawn follows the text's size from then on.
constexpr float kAutoTolerance = 0.001f;
constexpr double kAngleTolerance = 0.1;
constexpr float kRiseTolerance = 0.0001f;

double toDegrees(double radians) { return radians * 180 / std::numbers::pi; }

// Thickness plays no part here; it and the place are judged later against each stretch of text.
bool candidate(const VisObj* node) {
  if (node->kind != kVisPath || node->excluded || node->hidden) return false;
  const int code = fpVisPath(node)->paintCode;
  if (code != kPaintEOFillStroke && code != kPaintFill && code != kPaintStroke) return false;
  return fpPathIsRectangle(node) || fpPathIsStraight(node);
}

// The path's box turned upright, normalised.
FPRect uprightBox(const VisObj* path, double angle) {
  FPRect box;
  fpPathGetRotatedBBox(&box, path, toDegrees(angle));
  fpRectNormalise(&box);
  return box;
}

float middleOf(const VisObj* node, double angle) {
  FPPoint start, end;
  tdUprightExtent(node, angle, &start, &end);
  return (start.x + end.x) / 2;
}

float startOf(const VisObj* node, double angle) {
  FPPoint start, end;
  tdUprightExtent(node, angle, &start, &end);
  return start.x;
}

// Gives the characters [first, last] the slot and records each change.
int decorateChars(TLine* line, int32_t first, int32_t last, int slot, const TDSlot& wanted) {
  FPPage* page = line->page;
  for (int32_t i = first; i <= last; ++i) {
    VisObj* node = line->nodes[i];
    if (fpTLIsControlChar(node)) continue;
    // The undo copy has to be taken before the edit record is allocated or changed, or it would
    // hold the new state.
    if (int rc = fpTDSaveUndo(page, node)) return rc;
    VisText* text = fpVisText(node);
    if (!text->editRecord) {
      // The record comes from the page's chain and is not freed here; the defaults fill the slots
      // that this call does not set.
      text->editRecord = static_cast<TextEditRecord*>(trvChainAllocr(page->chain, sizeof(TextEditRecord)));
      if (!text->editRecord) return trvGetError();
      fpTDSetDefaults(text->editRecord);
    }
    TDSlot s = wanted;
    // Worked out per character because fills can differ along the line: 1 where the rule has the
    // text's own colour, 0 where it differs.
    s.colourMode = fpColourDiffers(&wanted.colour, &text->fill) ? 0 : 1;
    text->editRecord->slots[slot] = s;
  }
  return 0;
}

int deletePath(FPPage* page, VisObj* path) {
  if (fpDocTextUndoOn(page->doc)) return fpPageDeleteVisObjectWithUndo(page, path);
  fpPageDeleteVisObject(page, path);
  return 0;
}

}  // namespace

// Fits one rule to the characters it spans. A return of 0 can also mean that it did not fit and
// stays on the page; the caller tells the cases apart by whether the path is still linked.
int applyDetectedDecoration(VisObj* path, int slot, TLine* line, int32_t first, int32_t end, double angle) {
  const VisPath* p = fpVisPath(path);
  const bool stroked = p->paintCode == kPaintStroke;
  const FPRect box = uprightBox(path, angle);
  // A stroke's thickness is its line width; a filled bar, even one that is stroked as well, is
  // measured by its upright height.
  const float thickness = stroked ? p->lineWidth : box.top - box.bottom;
  const FPColour colour = stroked ? p->stroke : p->fill;
  int32_t from = -1, to = -1;
  for (int32_t i = first; i < end; ++i) {
    const float start = startOf(line->nodes[i], angle);
    // With a box from 100 to 160, a character starting at 97 is too early, since 99 does not pass
    // 100, while one at 99 qualifies if its middle is left of 160. The range then runs to the last
    // character that starts at 158 or before.
    if (from < 0 && start + kBoxReach > box.left && middleOf(line->nodes[i], angle) < box.right) from = i;
    if (from >= 0 && start + kBoxReach <= box.right) to = i;
  }
  if (from < 0 || to < from) return 0;
  // The rule must begin within 5 units of the first character's start, on either side. At the
  // right end, it is refused only when the last character's middle lies more than 5 beyond it.
  if (std::fabs(startOf(line->nodes[from], angle) - box.left) > kEndSlack) return 0;
  if (middleOf(line->nodes[to], angle) - box.right > kEndSlack) return 0;
  const float size = tdAverageSize(line->nodes + from, to - from + 1);
  // The slot is settled before the automatic offset is looked up, because the lookup and the
  // characters both use the final one.
  if (slot == kTDStrikeThrough && thickness > size * kStrikeMaxThickness) slot = kTDUnderline;
  FPPoint start, stop;
  tdUprightExtent(line->nodes[from], angle, &start, &stop);
  // Measured from the first character's start height to the rule's middle, negative below: a bar
  // from 97 to 99 under a start at 100 gives -2.
  const float offset = (box.top + box.bottom) / 2 - start.y;
  TextEditRecord automatic;
  fpTDSetDefaults(&automatic);
  TDSlot wanted = {};
  wanted.on = 1;
  wanted.weight = thickness;
  wanted.offset = offset;
  wanted.autoOffset = std::fabs(offset - fpTDGetOffset(&automatic, slot, size, nullptr)) < kAutoTolerance ? 1 : 0;
  wanted.autoWeight = std::fabs(thickness - size * kTDAutoWeight) < kAutoTolerance ? 1 : 0;
  wanted.colour = colour;
  if (int rc = decorateChars(line, from, to, slot, wanted)) return rc;
  // The rule goes last, so that a failure while decorating leaves it on the page.
  return deletePath(line->page, path);
}

namespace {

// The page's rules that may decorate text, gathered once per detection.
using Candidates = std::vector<VisObj*>;

Candidates candidatesOf(FPPage* page) {
  Candidates paths;
  for (VisObj* n = page->listHead.next; n; n = n->next)
    if (candidate(n)) paths.push_back(n);
  return paths;
}

}  // namespace

int detectDecorationsUnder(TLine* line, int32_t first, int32_t end, double angle, std::vector<VisObj*>* paths) {
  const float size = tdAverageSize(line->nodes + first, end - first);
  FPPoint start, stop, lastStart, lastStop;
  tdUprightExtent(line->nodes[first], angle, &start, &stop);
  tdUprightExtent(line->nodes[end - 1], angle, &lastStart, &lastStop);
  const float left = start.x - kBoxReach, right = lastStop.x + kBoxReach;
  const FPRect underline = {start.y, left, start.y - kUnderlineDepth * size, right};
  const FPRect strike = {start.y + kStrikeHeight * size, left, start.y, right};
  const double degrees = toDegrees(angle);
  for (VisObj*& path : *paths) {
    if (!path) continue;
    int rc = 0;
    if (fpPathWithinRect(&underline, path, degrees))
      rc = applyDetectedDecoration(path, kTDUnderline, line, first, end, angle);
    else if (fpPathWithinRect(&strike, path, degrees))
      rc = applyDetectedDecoration(path, kTDStrikeThrough, line, first, end, angle);
    if (rc) return rc;
    // Taken out of the page: it decorates this stretch now.
    if (!path->prev || path->prev->next != path) path = nullptr;
  }
  return 0;
}

namespace {

bool endsStretches(const VisObj* node) {
  const int code = fpTLControlCode(node);
  return code == kTLParaEnd || code == kTLParaMark || code == kTLForcedBreak;
}

// Cuts the line into stretches of equal angle and baseline shift and tests each one. Characters
// are compared with the stretch's first, not with their neighbour, so small differences cannot add
// up along it.
int detectLine(TLine* line, Candidates* paths) {
  int32_t first = -1;
  double angle = 0;
  float rise = 0;
  // One step past the last node gives a null node, which closes the open stretch: with 5 plain
  // characters, step 5 tests 0 to 4.
  for (int32_t i = 0; i <= line->count; ++i) {
    VisObj* node = i < line->count ? line->nodes[i] : nullptr;
    const bool control = node && fpTLIsControlChar(node);
    const double a = node && !control ? tdTextAngle(node) : 0;
    const float r = node && !control ? fpVisText(node)->baselineShift : 0;
    const bool same = first >= 0 && node && !control && std::fabs(toDegrees(a - angle)) <= kAngleTolerance &&
                      std::fabs(r - rise) <= kRiseTolerance;
    if (first >= 0 && !same) {
      if (int rc = detectDecorationsUnder(line, first, i, angle, paths)) return rc;
      first = -1;
    }
    if (node && endsStretches(node)) break;
    // The character that ended a stretch starts the next one; a control character ends one without
    // starting another.
    if (first < 0 && node && !control) {
      first = i;
      angle = a;
      rise = r;
    }
  }
  return 0;
}

}  // namespace

// A null last line means running to the end of the chain; without a first line, or with the
// setting off, nothing is done.
int fpTLLinesDetectDecorations(TLine* first, TLine* last) {
  if (!first || !fpGetDecorationRuns()) return 0;
  FPPage* page = nullptr;
  Candidates paths;
  for (TLine* l = first; l; l = l == last ? nullptr : l->next) {
    if (l->count == 0) continue;
    // The rules are gathered again when the page changes. Lines of the same page in a row share
    // the list, so a rule used by one is no longer offered to the next.
    if (l->page != page) {
      page = l->page;
      paths = candidatesOf(page);
    }
    if (paths.empty()) continue;
    if (int rc = detectLine(l, &paths)) return rc;
  }
  return 0;
}

int fpTLStoryDetectDecorations(TLine* line) { return fpTLLinesDetectDecorations(fpTLFirstLine(line), nullptr); }
