#pragma once
// The rectangle and ellipse tools: a drag from the press point to the
// pointer (a square or circle with Shift) makes a new rectangle or ellipse
// path on the page, one undo step, in the drawing attributes. The band is
// drawn from the tool's state on each paint; a click without movement
// makes nothing.
#include "doc/content/vis_obj.h"
#include "view/guide_drawing.h"
#include "view/tools/tool_host.h"

class VantaBandObj {
 public:
  explicit VantaBandObj(ToolHost* host) : host_(host) {}
  virtual ~VantaBandObj() = default;
  VantaBandObj(const VantaBandObj&) = delete;
  VantaBandObj& operator=(const VantaBandObj&) = delete;

  void Start(ViewPoint point);
  void Track(int flags, ViewPoint point);
  void AutoScroll(int direction);
  // Draws the band (client coordinates) when one was dragged out.
  void Redraw(GuideCanvas& canvas) const;
  // The new object, or null (a click, no page, or the engine's failure).
  VisObj* Finish();

  bool IsDone() const { return done_; }
  // The band in upright page space: top and left the press point.
  const FPRect& Band() const { return band_; }

 protected:
  virtual VisObj* MakeObject(FPPage* page, const FPRect& rect, const ShapeTool& tool) = 0;
  virtual void DrawFigure(GuideCanvas& canvas, const ViewRect& client) const = 0;

 private:
  void MoveCorner(FPPoint corner);

  ToolHost* host_;
  bool done_ = false;
  bool shift_ = false;
  bool drawn_ = false;
  FPRect band_ = {};
};

class VantaRectObj : public VantaBandObj {
 public:
  using VantaBandObj::VantaBandObj;

 protected:
  VisObj* MakeObject(FPPage* page, const FPRect& rect, const ShapeTool& tool) override;
  void DrawFigure(GuideCanvas& canvas, const ViewRect& client) const override;
};

class VantaEllipseObj : public VantaBandObj {
 public:
  using VantaBandObj::VantaBandObj;

 protected:
  VisObj* MakeObject(FPPage* page, const FPRect& rect, const ShapeTool& tool) override;
  void DrawFigure(GuideCanvas& canvas, const ViewRect& client) const override;
};

// The rubber band's pen: inverting, so it shows on any page.
GuidePen toolBandPen();

// `start` to `pointer` made square: the pointer's y, and x the start's
// moved by the vertical distance (whole points) toward the pointer.
FPPoint squareCorner(FPPoint start, FPPoint pointer);
