/*
 * Paints the ruler and turns mouse drags on its markers into calls on the frame's links, leaving
 * the layout and drag rules to the model. An idle update fetches the view's state and repaints if
 * the model reports a change. A drag runs from button down to button up under mouse capture: the
 * guide line follows it, and the resulting indents are handed over at the end. Losing the capture
 * ends the drag without handing anything over.
 */
#include "wx/frame/ruler_bar.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace {

constexpr int kRulerId = 1215;

wxColour systemColour(wxSystemColour which) { return wxSystemSettings::GetColour(which); }

// The markers' pictures: the indent triangles, the left indent's box and
// the tab's corner, outlined in the window-text colour.
class MarkerPainter : public RulerPainter {
 public:
  explicit MarkerPainter(wxDC& dc) : dc_(dc) {}
  void DrawMarkerImage(int image, const ViewRect& at) override {
    dc_.SetPen(wxPen(systemColour(wxSYS_COLOUR_WINDOWTEXT)));
    dc_.SetBrush(wxBrush(systemColour(wxSYS_COLOUR_BTNFACE)));
    // The rectangle's right and bottom edges lie outside the picture, hence the -1. For left 10
    // and right 19 the last column is 18 and the middle 14, so the triangle is symmetrical.
    const int mid = (at.left + at.right - 1) / 2, right = at.right - 1, bottom = at.bottom - 1;
    if (image == kMarkerFirstLine) {
      const wxPoint down[] = {{at.left, at.top}, {right, at.top}, {mid, bottom}};
      dc_.DrawPolygon(3, down);
    } else if (image == kMarkerIndent) {
      const wxPoint up[] = {{mid, at.top}, {right, bottom}, {at.left, bottom}};
      dc_.DrawPolygon(3, up);
    } else if (image == kMarkerTab) {
      dc_.DrawLine(mid, at.top, mid, bottom);
      dc_.DrawLine(mid, bottom, right, bottom);
    } else {
      // Any image other than the three above is drawn as a box.
      dc_.DrawRectangle(at.left, at.top, at.right - at.left, at.bottom - at.top);
    }
  }

 private:
  wxDC& dc_;
};

}  // namespace

CRulerBar::CRulerBar(wxWindow* parent, RulerLinks links)
    : wxPanel(parent, kRulerId, wxDefaultPosition, wxDefaultSize, wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE),
      links_(std::move(links)) {
  SetName("Ruler");
  // wxAutoBufferedPaintDC in OnPaint requires this background style; DoPaint clears the whole area
  // itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetCursor(wxCursor(wxCURSOR_ARROW));
  SetMinSize(CalcFixedLayout());
  Bind(wxEVT_PAINT, &CRulerBar::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CRulerBar::OnLButtonDown, this);
  Bind(wxEVT_MOTION, &CRulerBar::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &CRulerBar::OnLButtonUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CRulerBar::OnCaptureLost, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    Refresh(false);
    // Skipping lets other handlers see the colour change too.
    event.Skip();
  });
  Hide();
}

wxSize CRulerBar::CalcFixedLayout() const { return wxSize(-1, model_.Height()); }

// Does nothing during a drag, so the view's state cannot overwrite the marker being moved. The
// state link is asked last, after the cheaper tests, and its false leaves the ruler as it was.
void CRulerBar::OnUpdateCmdUI() {
  RulerViewState state;
  if (!IsShown() || model_.Dragging() || !links_.state || !links_.state(&state)) return;
  if (model_.OnUpdateCmdUI(state)) Refresh(false);
}

void CRulerBar::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DoPaint(dc);
}

void CRulerBar::DoPaint(wxDC& dc) {
  const wxSize size = GetClientSize();
  const wxColour face = systemColour(wxSYS_COLOUR_BTNFACE);
  dc.SetBackground(wxBrush(face));
  dc.Clear();
  // With no unit measured there is no scale to draw, so only the plain face shows.
  if (model_.Measure().twipsPerUnit == 0) return;
  const RulerPaint paint = model_.Paint(IsEnabled());
  const wxColour strip = paint.strip == RulerPaint::kWindow   ? systemColour(wxSYS_COLOUR_WINDOW)
                         : paint.strip == RulerPaint::kLavender ? wxColour(220, 220, 255)
                                                                : face;
  const int top = kRulerTopBorder, bottom = kRulerTopBorder + kRulerStripHeight;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(strip));
  dc.DrawRectangle(paint.stripLeft, top, paint.stripRight - paint.stripLeft, bottom - top);
  // The strip's sunken border.
  dc.SetPen(wxPen(systemColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.DrawLine(0, top - 1, size.x, top - 1);
  dc.SetPen(wxPen(systemColour(wxSYS_COLOUR_WINDOWFRAME)));
  dc.DrawLine(0, top, size.x, top);
  dc.SetPen(wxPen(systemColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
  dc.DrawLine(0, bottom, size.x, bottom);
  DrawScale(dc, paint);
  // Markers come last so that they lie over the scale; a disabled ruler shows none.
  if (IsEnabled()) {
    MarkerPainter painter(dc);
    model_.DrawMarkers(painter);
  }
}

void CRulerBar::DrawScale(wxDC& dc, const RulerPaint& paint) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // The default GUI font may be unavailable, so the system font stands in.
  if (!font.IsOk()) font = wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
  // Width 0 lets the system choose the width that suits the height.
  font.SetPixelSize(wxSize(0, kRulerStripHeight - 3));
  dc.SetFont(font);
  dc.SetTextForeground(systemColour(wxSYS_COLOUR_WINDOWTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetPen(wxPen(systemColour(wxSYS_COLOUR_WINDOWTEXT)));
  for (const RulerMark& mark : paint.marks) {
    // A negative label means a tick without a number. A tick of height 5 on scale row 12 runs from
    // 10 to 15, and as DrawLine leaves out its end point, rows 10 to 14 are centred on 12.
    if (mark.label < 0) {
      dc.DrawLine(mark.x, paint.scaleRow - mark.height / 2, mark.x, paint.scaleRow - mark.height / 2 + mark.height);
      continue;
    }
    const wxString text = wxString::Format("%d", mark.label);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, mark.x - extent.x / 2, paint.scaleRow - extent.y / 2);
  }
  // One row below the strip's lower border line, so the default tab ticks do not touch it.
  const int tabRow = kRulerTopBorder + kRulerStripHeight + 1;
  for (int x : paint.defaultTabs) dc.DrawLine(x, tabRow, x, tabRow + 2);
}

void CRulerBar::OnLButtonDown(wxMouseEvent& event) {
  // The mouse is captured only if the model accepts the press, so having the capture later stands
  // for a drag in progress.
  if (!IsEnabled() || !model_.ButtonDown({static_cast<float>(event.GetX()), static_cast<float>(event.GetY())})) return;
  CaptureMouse();
  if (links_.guide) links_.guide(model_.GuideX());
  Refresh(false);
  // Paints at once instead of waiting for the next paint event, so the marker keeps up with the
  // mouse.
  Update();
}

void CRulerBar::OnMouseMove(wxMouseEvent& event) {
  if (!HasCapture() || !model_.MouseMove({static_cast<float>(event.GetX()), static_cast<float>(event.GetY())})) return;
  if (links_.guide) links_.guide(model_.GuideX());
  Refresh(false);
  Update();
}

void CRulerBar::OnLButtonUp(wxMouseEvent& event) {
  if (!HasCapture()) return;
  const std::optional<RulerDrop> drop =
      model_.ButtonUp({static_cast<float>(event.GetX()), static_cast<float>(event.GetY())});
  // The capture and the guide line go before the drop is reported, so the frame receives the
  // indents with the drag already over.
  ReleaseMouse();
  if (links_.guide) links_.guide(std::nullopt);
  if (drop && links_.drop) links_.drop(*drop);
  Refresh(false);
}

void CRulerBar::OnCaptureLost(wxMouseCaptureLostEvent&) {
  if (links_.guide) links_.guide(std::nullopt);
  // A point far off the ruler ends the model's drag. The result is ignored, so no indents change,
  // and ReleaseMouse is not called because the capture is already gone.
  model_.ButtonUp({-1e6f, -1e6f});
}
