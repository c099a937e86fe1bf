// Font size, rise, and super- and subscript of a selection's characters.
#include <cmath>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_props.h"
#include "doc/page/page_state.h"
#include "edit/format/format_internal.h"
#include "edit/format/select_format.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/text_layout_undo.h"

namespace {

// Changes the size and rise of selected characters and turns them into super- or subscripts and
// back. The public setters check for a start, prepare undo, run a lambda over the characters
// through formatEachChar and lay the selection out again, even after an error in that pass. Old
// values are recorded before they are overwritten. Script state lives in the character's
// "SuperScript" property, which fpTLSetCharSize reads to choose its scaling, so the order in which
// property and size are set matters.
constexpr float kScriptScale = 0.625f;
constexpr float kSuperRise = 0.6666667f;
constexpr float kSubRise = -0.33333334f;
constexpr float kScriptMatchLimit = 0.8f;

int recordSize(TLine* line, VisObj* node) {
  // The payload is one bare float, the height before the change; putSize in format_undo.cpp reads
  // it back in that form, so the two must change together.
  const float old = fpVisText(node)->textHeight;
  return formatRecord(line, node, &old, sizeof old, kUndoFontSize);
}

int recordRise(TLine* line, VisObj* node) {
  const float old = fpVisText(node)->baselineShift;
  return formatRecord(line, node, &old, sizeof old, kUndoRise);
}

int scriptOf(VisObj* node) { return fpVisGetIntProperty(node, "SuperScript"); }

int setScriptProperty(TLine* line, VisObj* node, int attribute) {
  const FPObj value = fpObjMakeInt(attribute);
  return fpTLSetCharProperty(line->page, node, "SuperScript", &value);
}

// Gives the character `size` and `rise`, both recorded for undo.
int resize(TLine* line, VisObj* node, float size, float rise) {
  if (int rc = recordRise(line, node)) return rc;
  if (int rc = recordSize(line, node)) return rc;
  fpTLSetCharSize(node, size);
  // Assigned after the sizing, which may itself scale the rise, so that the given value stands.
  fpVisText(node)->baselineShift = rise;
  fpPageSetModified(line->page);
  return 0;
}

// Calls f(node) for the ordinary characters before (line, index), nearest
// first, until it answers true.
template <typename F>
void eachEarlierChar(TLine* line, int32_t index, F f) {
  // `l` moves to the previous line first and `index` then takes that line's count, so each further
  // line is walked from its last character. Index 0 starts directly on the previous line.
  for (TLine* l = line; l; l = l->prev, index = l ? l->count : 0)
    for (int32_t i = index - 1; i >= 0; --i)
      if (!fpTLIsControlChar(l->nodes[i]) && f(l->nodes[i])) return;
}

// The size and rise a super- or subscript goes back to: those of the
// nearest earlier character that is neither, else of the story's first
// character, else its own size enlarged with no rise.
void normalOf(TLine* line, VisObj* node, float* size, float* rise) {
  int32_t index = 0;
  TLine* at = fpTLFindNode(line, node, &index);
  VisObj* plain = nullptr;
  VisObj* earliest = nullptr;
  eachEarlierChar(at ? at : line, at ? index : 0, [&](VisObj* earlier) {
    earliest = earlier;
    if (scriptOf(earlier) != 0) return false;
    plain = earlier;
    return true;
  });
  // If nothing at all comes before, both pointers stay null and the size is worked back from the
  // character's own: 7.5 / 0.625 gives 12, with rise 0.
  if (!plain && earliest) {
    TLine* first = fpTLFirstLine(line);
    plain = first && first->count > 0 ? first->nodes[0] : earliest;
  }
  *size = plain ? fpVisText(plain)->textHeight : fpVisText(node)->textHeight / kScriptScale;
  *rise = plain ? fpVisText(plain)->baselineShift : 0;
}

// A character of the story already set as `attribute` whose size lies
// nearest `target` (within the limit): searched backwards from the start
// of `line`, then forwards; an exact size ends the search.
VisObj* scriptMatch(TLine* line, int attribute, float target) {
  VisObj* best = nullptr;
  float bestGap = kScriptMatchLimit;
  bool exact = false;
  auto consider = [&](VisObj* node) {
    const VisText* text = fpVisText(node);
    // A script without a rise is no model, since its rise would be copied along with its size.
    if (scriptOf(node) != attribute || std::fabs(text->baselineShift) < 0.0001f) return false;
    const float gap = std::fabs(text->textHeight - target);
    // With `<=`, a gap equal to the limit still counts, and of two equal gaps the one visited
    // later wins.
    if (gap <= bestGap) {
      best = node;
      bestGap = gap;
    }
    exact = gap < 0.0001f;
    return exact;
  };
  eachEarlierChar(line, 0, consider);
  for (TLine* l = line; l && !exact; l = l->next)
    for (int32_t i = 0; i < l->count && !exact; ++i)
      if (!fpTLIsControlChar(l->nodes[i])) consider(l->nodes[i]);
  return best;
}

int makeNormal(VisObj* node, TLine* line) {
  if (fpTLIsControlChar(node) || scriptOf(node) == 0) return 0;
  float size = 0, rise = 0;
  normalOf(line, node, &size, &rise);
  // The property is cleared before the resize: while it is set, fpTLSetCharSize would store only
  // 0.625 of the size passed.
  if (int rc = setScriptProperty(line, node, 0)) return rc;
  return resize(line, node, size, rise);
}

// A character of height 12 gets the target 7.5 and a rise of 5 as superscript or -2.5 as
// subscript. If scriptMatch finds a model, its size and rise are both taken instead, so that
// scripts in the story look alike.
int makeScript(VisObj* node, TLine* line, int attribute) {
  if (fpTLIsControlChar(node)) return 0;
  const float target = kScriptScale * fpVisText(node)->textHeight;
  float size = target, rise = target * (attribute == kScriptSuper ? kSuperRise : kSubRise);
  if (VisObj* match = scriptMatch(line, attribute, target)) {
    size = fpVisText(match)->textHeight;
    rise = fpVisText(match)->baselineShift;
  }
  // The property follows the resize, since `size` is already the reduced one and would otherwise
  // be reduced again.
  if (int rc = resize(line, node, size, rise)) return rc;
  return setScriptProperty(line, node, attribute);
}

}  // namespace

int fpTLSelectSetFontSize(TLSelect* selection, float size) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (int rc = formatPrepareUndo(selection)) return rc;
  bool leftOut = false;
  const int rc = formatEachChar(selection, [&](VisObj* node, TLine* line) {
    if (fpVisText(node)->textHeight <= 0) {
      leftOut = leftOut || !fpTLIsControlChar(node);
      return 0;
    }
    // Sizing a script scales its rise too, so undo needs the old rise as well as the old size.
    if (scriptOf(node) != 0)
      if (int r = recordRise(line, node)) return r;
    if (int r = recordSize(line, node)) return r;
    fpTLSetCharSize(node, size);
    fpPageSetModified(line->page);
    return 0;
  });
  fpTLSelectRelayout(selection);
  if (rc) return rc;
  return leftOut ? trvSetError(kErrOutOfRange, "Size not set for every character") : 0;
}

int fpTLSelectSetRise(TLSelect* selection, float rise) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (int rc = formatPrepareUndo(selection)) return rc;
  const int rc = formatEachChar(selection, [&](VisObj* node, TLine* line) {
    if (int r = recordRise(line, node)) return r;
    fpVisText(node)->baselineShift = rise;
    fpPageSetModified(line->page);
    return 0;
  });
  fpTLSelectRelayout(selection);
  if (rc) return rc;
  return fpTLSelectMarkChanged(selection);
}

int fpTLSelectSetScript(TLSelect* selection, int32_t attribute) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (attribute != kScriptSuper && attribute != kScriptSub && attribute != kScriptNormal)
    return trvSetError(kErrInvalidArgument, "Not a script value: %d", attribute);
  if (int rc = formatPrepareUndo(selection)) return rc;
  // Everything goes back to normal first, so makeScript measures from full-size text: a
  // superscript made subscript is not shrunk twice.
  int rc = formatEachChar(selection, [](VisObj* node, TLine* line) { return makeNormal(node, line); });
  if (rc == 0 && attribute != kScriptNormal)
    rc = formatEachChar(selection, [&](VisObj* node, TLine* line) { return makeScript(node, line, attribute); });
  if (rc == 0) rc = fpTLSelectMarkChanged(selection);
  fpTLSelectRelayout(selection);
  return rc;
}
