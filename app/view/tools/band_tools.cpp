/*
 * Turns a pointer drag into a rectangle or ellipse on the page. Start puts both corners of the
 * band on the press point, Track and AutoScroll move the second, Redraw paints the outline and
 * Finish builds the object through the BandFigure. The band stays in upright page space and is
 * converted to client coordinates at each paint.
 */
#include "view/tools/band_tools.h"

#include <cmath>
#include <numbers>

#include "view/page_space.h"

namespace {

constexpr int kEllipseSteps = 64;

VisObj* makeRectangle(FPPage* page, const FPRect& rect, const ShapeTool& tool) {
  return fpSelectAddRect(page, &rect, &tool, "add rectangle");
}

void drawRectangle(GuideCanvas& canvas, const ViewRect& client) {
  GuidePoint corners[5];
  rectOutlinePoints(client, corners);
  canvas.Polyline(corners, 5, toolBandPen());
}

VisObj* makeEllipse(FPPage* page, const FPRect& rect, const ShapeTool& tool) {
  return fpSelectAddEllipse(page, &rect, &tool);
}

void drawEllipse(GuideCanvas& canvas, const ViewRect& client) {
  const double cx = (client.left + client.right) / 2.0, cy = (client.top + client.bottom) / 2.0;
  const double rx = (client.right - client.left) / 2.0, ry = (client.bottom - client.top) / 2.0;
  GuidePoint points[kEllipseSteps + 1];
  // The loop includes step 64, a full turn, so the last point falls back on the first and closes
  // the outline.
  for (int i = 0; i <= kEllipseSteps; ++i) {
    const double angle = 2 * std::numbers::pi * i / kEllipseSteps;
    points[i] = {truncateToPixel(static_cast<float>(cx + rx * std::cos(angle))),
                 truncateToPixel(static_cast<float>(cy + ry * std::sin(angle)))};
  }
  canvas.Polyline(points, kEllipseSteps + 1, toolBandPen());
}

constexpr BandFigure kEllipse = {makeEllipse, drawEllipse};

}  // namespace

const BandFigure kRectangleBand = {makeRectangle, drawRectangle};

GuidePen toolBandPen() { return {false, {0, 0, 0}, GuideMix::Invert}; }

FPPoint squareCorner(FPPoint start, FPPoint pointer) {
  // The vertical distance alone sets the side: start (100, 700) and pointer (130, 650.5) give side
  // 49 and corner (149, 650.5).
  const float side = std::trunc(std::fabs(pointer.y - start.y));
  return {pointer.x < start.x ? start.x - side : start.x + side, pointer.y};
}

void VantaBandObj::Start(ViewPoint point) {
  done_ = false;
  active_ = true;
  drawn_ = false;
  const FPPoint p = toolPagePoint(*host_, point);
  host_->BeginDragCapture();
  band_ = {p.y, p.x, p.y, p.x};
}

void VantaBandObj::Track(int flags, ViewPoint point) {
  shift_ = (flags & kToolShiftFlag) != 0;
  const FPPoint p = toolPagePoint(*host_, point);
  // A pointer still on the press point leaves drawn_ false, which is how Finish tells a click from
  // a drag.
  if (p.x == band_.right && p.y == band_.bottom) return;
  MoveCorner(shift_ ? squareCorner({band_.left, band_.top}, p) : p);
}

void VantaBandObj::MoveCorner(FPPoint corner) {
  band_.right = corner.x;
  band_.bottom = corner.y;
  drawn_ = true;
}

void VantaBandObj::AutoScroll(int direction) {
  FPPoint corner = {band_.right, band_.bottom};
  if (toolFollowEdge(*host_, direction, &corner)) MoveCorner(corner);
}

void VantaBandObj::Redraw(GuideCanvas& canvas) const {
  if (drawn_ && !done_) figure_->draw(canvas, toolClientRect(*host_, band_));
}

void VantaBandObj::End() {
  host_->EndDragCapture();
  done_ = true;
  active_ = false;
}

VisObj* VantaBandObj::Finish() {
  FPPage* page = host_->CurrentPage();
  // Comes before the checks so that the capture is released even when nothing is made; drawn_ and
  // band_ keep their values.
  End();
  if (!drawn_ || !page) return nullptr;
  const FPRect shown = grownRect(band_, 0);
  VisObj* made = figure_->make(page, uprightRectToPage(page, shown), host_->GetDrawAttributes());
  if (!made) return nullptr;
  host_->SetModified();
  toolInvalidateAround(*host_, shown);
  return made;
}

VantaRectObj::VantaRectObj(ToolHost* host) : VantaBandObj(host, kRectangleBand) {}

// The base keeps the figure's address, so a figure must outlive its tool.
VantaEllipseObj::VantaEllipseObj(ToolHost* host) : VantaBandObj(host, kEllipse) {}
