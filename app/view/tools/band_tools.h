#pragma once
// The rectangle and ellipse tools: a drag from the press point to the
// pointer (a square or circle with Shift) makes a new rectangle or ellipse
// path on the page, one undo step, in the drawing attributes. The band is
// drawn from the tool's state on each paint; a click without movement
// makes nothing.
#include "doc/content/vis_obj.h"
#include "view/guide_drawing.h"
#include "view/tools/tool_host.h"

// What a band tool makes on release and draws while the band is dragged.
struct BandFigure {
  VisObj* (*make)(FPPage* page, const FPRect& rect, const ShapeTool& tool);
  void (*draw)(GuideCanvas& canvas, const ViewRect& client);
};

class VantaBandObj {
 public:
  VantaBandObj(ToolHost* host, const BandFigure& figure) : host_(host), figure_(&figure) {}
  VantaBandObj(const VantaBandObj&) = delete;
  VantaBandObj& operator=(const VantaBandObj&) = delete;

  void Start(ViewPoint point);
  void Track(int flags, ViewPoint point);
  void AutoScroll(int direction);
  // Draws the band (client coordinates) when one was dragged out.
  void Redraw(GuideCanvas& canvas) const;
  // The new object, or null (a click, no page, or the engine's failure).
  VisObj* Finish();
  // The drag ends and the band is no longer drawn; nothing is made.
  void End();

  bool IsDone() const { return done_; }
  // Started and not yet ended.
  bool IsActive() const { return active_; }
  // The pointer moved the corner since the press.
  bool IsDrawn() const { return drawn_; }
  // The band in upright page space: top and left the press point.
  const FPRect& Band() const { return band_; }

 private:
  void MoveCorner(FPPoint corner);

  ToolHost* host_;
  const BandFigure* figure_;
  bool done_ = false;
  bool active_ = false;
  bool shift_ = false;
  bool drawn_ = false;
  FPRect band_ = {};
};

class VantaRectObj : public VantaBandObj {
 public:
  explicit VantaRectObj(ToolHost* host);
};

class VantaEllipseObj : public VantaBandObj {
 public:
  explicit VantaEllipseObj(ToolHost* host);
};

// The rectangle tool's figure, whose band the selection tool drags too.
extern const BandFigure kRectangleBand;

// The rubber band's pen: inverting, so it shows on any page.
GuidePen toolBandPen();

// `start` to `pointer` made square: the pointer's y, and x the start's
// moved by the vertical distance (whole points) toward the pointer.
FPPoint squareCorner(FPPoint start, FPPoint pointer);
