#pragma once
// The ruler over the page view while text is edited: the scale in the
// preferred unit moving with the page, the edited frame's margins, the
// paragraph's indents and tab stops. Dragging an indent marker shows a
// guide line through the view and, let go, hands the indents to the view.
// Its rules are RulerBarModel's (view/ruler_bar_model.h).
#include <functional>

#include <wx/panel.h>

#include "view/ruler_bar_model.h"

class wxDC;

// What the ruler reaches of the frame: the view's state (false while no
// text is edited), the indents let go, and the guide line's place in the
// ruler's pixels (none: taken away).
struct RulerLinks {
  std::function<bool(RulerViewState*)> state;
  std::function<void(const RulerDrop&)> drop;
  std::function<void(std::optional<int>)> guide;
};

class CRulerBar : public wxPanel {
 public:
  CRulerBar(wxWindow* parent, RulerLinks links);
  // The framework's width and the ruler's own height.
  wxSize CalcFixedLayout() const;
  // The idle update: follows the view and repaints what changed.
  void OnUpdateCmdUI();
  // Draws the whole ruler into `dc`.
  void DoPaint(wxDC& dc);
  const RulerBarModel& Model() const { return model_; }

 protected:
  wxSize DoGetBestSize() const override { return CalcFixedLayout(); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLButtonDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void DrawScale(wxDC& dc, const RulerPaint& paint);

  RulerLinks links_;
  RulerBarModel model_;
};
