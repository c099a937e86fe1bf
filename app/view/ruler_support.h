#pragma once
// What the page view answers the ruler about the text being edited: the
// page's size, the margins of the edited frame, the paragraph's indents,
// and the indents the ruler hands back applied to the paragraph.
#include <cstdint>

#include "view/ruler_bar_model.h"

class PageViewModel;
class VantaTextObj;
struct FPSelect;

// The upright page's width and height in twips (truncated); 0, 0 without a page.
struct RulerRange {
  int32_t width;
  int32_t height;
};
RulerRange GetRulerRange(const PageViewModel& model);

// The distances in twips from the page's left edge to the left of the
// caret's frame and from its right to the page's right edge; zeros while
// no text is edited (`tool` null or without a caret).
struct RulerOrigin {
  int32_t left;
  int32_t right;
};
RulerOrigin GetRulerOrigin(const PageViewModel& model, const VantaTextObj* tool);

// The caret paragraph's indents in the ruler's record. A line of its own
// limits reports them from its limits (first line 0, not known as the
// paragraph's); otherwise the paragraph's "TextIndent", "StartIndent" and
// "EndIndent" (known). Not known and zeros without a caret.
RulerIndentReport GetRulerIndents(const VantaTextObj* tool);

// The undo group of an indent change on the ruler.
constexpr const char* kMarginUndoLabel = "margin";

// Applies the ruler's indents to the caret's paragraph (or the selection's
// paragraphs) in one undo group "margin" with `mode` as its value: each of
// "TextIndent", "StartIndent" and "EndIndent" that changed, the paragraph
// re-flowed. A line of its own limits takes them instead, measured in from
// its frame, on the side of the dragged `marker` (1 left indent, 2 right;
// the first-line marker moves no limit) as a "line position" step. False
// without a document selection or caret.
bool SetRulerIndents(VantaTextObj* tool, FPSelect* select, const RulerIndents& indents, int mode, int marker);
