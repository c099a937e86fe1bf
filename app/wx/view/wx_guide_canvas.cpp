/*
 * Draws guide polylines by combining the pen with the pixels already there, so the same figure
 * drawn twice restores them, and reads the system's text colour as a PageRGB.
 */
#include "wx/view/wx_guide_canvas.h"

#include <wx/settings.h>

#include <vector>

void WxGuideCanvas::Polyline(const GuidePoint* points, int count, const GuidePen& pen) {
  if (count < 2) return;
  std::vector<wxPoint> line;
  line.reserve(count);
  for (int i = 0; i < count; ++i) line.emplace_back(points[i].x, points[i].y);
  // Kept to put back after drawing, as the caller's device context outlives this call.
  const wxRasterOperationMode oldMix = dc_.GetLogicalFunction();
  const wxPen oldPen = dc_.GetPen();
  dc_.SetLogicalFunction(pen.mix == GuideMix::Invert ? wxINVERT : wxXOR);
  dc_.SetPen(wxPen(wxColour(pen.colour.r, pen.colour.g, pen.colour.b), 1,
                   pen.dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
  dc_.DrawLines(count, line.data());
  dc_.SetLogicalFunction(oldMix);
  dc_.SetPen(oldPen);
}

PageRGB systemWindowTextColour() {
  const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  return {colour.Red(), colour.Green(), colour.Blue()};
}
