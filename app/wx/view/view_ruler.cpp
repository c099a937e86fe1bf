// The page view's answers to the ruler: the page and the edited frame and
// paragraph in twips, where the scale stands against the page, the
// indents let go applied as one undo group, and the guide line of a
// dragged marker drawn over the page until the next paint.
#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "shell/app_context.h"
#include "shell/commands/command_ids.h"
#include "view/guide_drawing.h"
#include "view/tools/text_tool.h"
#include "wx/view/sollex_view.h"

VantaTextObj* CSollexVantaView::EditedText() const {
  if (!doc_ || GetMouseMode() != cmd::kModeText) return nullptr;
  auto* tool = dynamic_cast<VantaTextObj*>(tools_.GetModeTool());
  return tool && tool->HasTextCaret() ? tool : nullptr;
}

RulerRange CSollexVantaView::GetRulerRange() const { return ::GetRulerRange(model_); }

RulerOrigin CSollexVantaView::GetRulerOrigin() const { return ::GetRulerOrigin(model_, EditedText()); }

RulerIndentReport CSollexVantaView::GetRulerIndents() const { return ::GetRulerIndents(EditedText()); }

bool CSollexVantaView::SetRulerIndents(const RulerIndents& indents, int marker) {
  VantaTextObj* tool = EditedText();
  if (!doc_ || !tool) return false;
  const bool applied = ::SetRulerIndents(tool, fpDocGetSelect(doc_), indents, GetMouseMode(), marker);
  trvClearError();
  Refresh(false);
  return applied;
}

void CSollexVantaView::FillRulerState(int rulerLeft, RulerViewState* state) const {
  const AppContext* context = getAppContext();
  state->unit = context ? getRulerUnitIndex(context) : 0;
  const RulerRange range = GetRulerRange();
  state->pageWidth = range.width;
  state->pageHeight = range.height;
  const RulerOrigin origin = GetRulerOrigin();
  state->leftMargin = origin.left;
  state->rightMargin = origin.right;
  state->indents = GetRulerIndents();
  state->zoom = model_.GetZoom();
  state->pageOffset = rulerLeft;
  state->centring = model_.GetMargins().x;
  state->scroll = model_.ScrollX();
}

void CSollexVantaView::SetRulerGuide(int x) {
  if (x == rulerGuide_) return;
  const wxSize client = GetClientSize();
  const ViewRect area = {0, 0, client.x, client.y};
  PaintTarget dc = GetViewDC();
  PictureGuideCanvas canvas(dc.picture);
  if (rulerGuide_ >= 0) drawVerticalGuide(canvas, area, static_cast<float>(rulerGuide_));
  rulerGuide_ = x;
  if (x >= 0) drawVerticalGuide(canvas, area, static_cast<float>(x));
  ReleaseViewDC();
}
