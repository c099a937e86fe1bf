/*
 * Links the ruler's twips with the text being edited, which works in points. The getters read the
 * page size, the margins around the caret's galley and the indents at the caret; SetRulerIndents
 * writes a changed record back. Without a usable caret line, the origin is zero, the report is
 * empty and setting returns false.
 */
#include "view/ruler_support.h"

#include "core/base/error_status.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/undo.h"
#include "view/page_view_model.h"
#include "view/text_format_state.h"
#include "view/tools/text_frame_tracker.h"
#include "view/tools/text_tool.h"

namespace {

constexpr float kTwipsPerPoint = 20;

int32_t toTwips(float points) { return static_cast<int32_t>(points * kTwipsPerPoint); }

TLine* caretLine(const VantaTextObj* tool) {
  // Callers rely on null here to cover a missing tool, no caret and a negative caret index alike.
  return tool && tool->HasTextCaret() && tool->Caret().index >= 0 ? tool->Caret().line : nullptr;
}

FPRect caretGalleyBox(TLine* line) { return fpTLGetCharPageBox(fpTLLineGetGalley(line)); }

}  // namespace

RulerRange GetRulerRange(const PageViewModel& model) {
  if (!model.HasPage()) return {0, 0};
  return {toTwips(model.GetPageWidth()), toTwips(model.GetPageHeight())};
}

RulerOrigin GetRulerOrigin(const PageViewModel& model, const VantaTextObj* tool) {
  TLine* line = caretLine(tool);
  if (!line || !model.HasPage()) return {0, 0};
  const FPRect page = model.GetPageBox();
  const FPRect galley = caretGalleyBox(line);
  trvClearError();
  // Margins run from the page's edges to the galley holding the caret, so they change when the
  // caret enters another frame.
  return {toTwips(galley.left - page.left), toTwips(page.right - galley.right)};
}

RulerIndentReport GetRulerIndents(const VantaTextObj* tool) {
  RulerIndentReport report;
  TLine* line = caretLine(tool);
  if (!line) return report;
  if (fpTLLineHasFixedExtent(line)) {
    const FPRect galley = caretGalleyBox(line);
    // A line of fixed extent has its indents measured from its own limits; `known` stays false,
    // which makes the ruler hide the first-line marker.
    report.indents = rulerIndentsFromParagraph({line->leftLimit - galley.left, galley.right - line->rightLimit, 0});
  } else {
    report.indents = rulerIndentsFromParagraph({fpTLGetParaReal(line, "StartIndent"),
                                                fpTLGetParaReal(line, "EndIndent"),
                                                fpTLGetParaReal(line, "TextIndent")});
    report.known = true;
  }
  trvClearError();
  return report;
}

bool SetRulerIndents(VantaTextObj* tool, FPSelect* select, const RulerIndents& indents, int mode, int marker) {
  TLine* line = caretLine(tool);
  if (!line || !select) return false;
  const ParagraphIndents paragraph = paragraphFromRulerIndents(indents);
  if (fpTLLineHasFixedExtent(line)) {
    // The same frame the ruler's margins and this line's indents were read from.
    const FPRect galley = caretGalleyBox(line);
    // Turns indents back into page places: a galley left of 72 with a start of 36 puts the line at
    // 108. This path changes no paragraph values and does not use `mode`.
    tool->SetLinePosition(galley.left + paragraph.start, galley.right - paragraph.end, marker);
    return true;
  }
  // The three values are set inside one undo level, so the begin and end calls must stay paired
  // around them.
  fpSelectUndoBeginLevel(select, kMarginUndoLabel, mode);
  SetParagraphNumber(*tool, paragraph.firstLine, "TextIndent");
  SetParagraphNumber(*tool, paragraph.start, "StartIndent");
  SetParagraphNumber(*tool, paragraph.end, "EndIndent");
  fpSelectUndoEnd(select);
  return true;
}
