#pragma once
// The guide figures drawn on a window's device context with its raster
// operations (inverting, or XOR of the pen's colour).
#include <wx/dc.h>

#include "view/guide_drawing.h"

class WxGuideCanvas : public GuideCanvas {
 public:
  explicit WxGuideCanvas(wxDC& dc) : dc_(dc) {}
  void Polyline(const GuidePoint* points, int count, const GuidePen& pen) override;

 private:
  wxDC& dc_;
};

// The system's window-text colour, the pen of highlighted outlines.
PageRGB systemWindowTextColour();
