/*
 * Works out guide lines and outlines as integer points and draws them as polylines. The points
 * functions give the figure, the draw functions add a pen and pass both to a GuideCanvas, and
 * PictureGuideCanvas walks the lines pixel by pixel over a picture in memory. Both mixes undo
 * themselves when applied twice to a pixel, so a figure vanishes only when it is repeated with the
 * same points and pen.
 */
#include "view/guide_drawing.h"

#include <cmath>
#include <cstdlib>

namespace {

// Far beyond any screen, small enough that a line across it stays cheap.
constexpr float kPixelLimit = 1 << 20;

// The pen of the guide lines: the mix inverts whatever the pen is.
constexpr GuidePen kGuidePen = {false, {0, 0, 0}, GuideMix::Invert};

}  // namespace

int truncateToPixel(float value) {
  // NaN would fail both comparisons below, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  if (value > kPixelLimit) return static_cast<int>(kPixelLimit);
  if (value < -kPixelLimit) return -static_cast<int>(kPixelLimit);
  // Rounds towards zero: 3.9 gives 3 and -3.9 gives -3.
  return static_cast<int>(value);
}

GuidePen outlinePen(bool highlight, PageRGB windowTextColour) {
  if (highlight) return {true, windowTextColour, GuideMix::XorPen};
  return {false, kOutlineColour, GuideMix::Invert};
}

void horizontalGuidePoints(const ViewRect& rect, float y, GuidePoint out[2]) {
  int row = truncateToPixel(y);
  // Starts one pixel outside the rectangle; as the end point is left out, the last pixel drawn is
  // at right.
  out[0] = {rect.left - 1, row};
  out[1] = {rect.right + 1, row};
}

void verticalGuidePoints(const ViewRect& rect, float x, GuidePoint out[2]) {
  int column = truncateToPixel(x);
  // Runs from the bottom up, so the last pixel drawn is at top.
  out[0] = {column, rect.bottom + 1};
  out[1] = {column, rect.top - 1};
}

void rectOutlinePoints(const ViewRect& rect, GuidePoint out[5]) {
  out[0] = {rect.left, rect.top};
  out[1] = {rect.right, rect.top};
  out[2] = {rect.right, rect.bottom};
  out[3] = {rect.left, rect.bottom};
  // With its end point left out, this line's last pixel is at top + 2: for rows 10 to 20 it covers
  // 20 up to 12.
  out[4] = {rect.left, rect.top + 1};
}

void quadOutlinePoints(const FPQuad& quad, GuidePoint out[5]) {
  // Corner 1 comes again at the end to close the outline.
  const int order[5] = {1, 2, 3, 0, 1};
  for (int i = 0; i < 5; ++i) {
    const FPPoint& corner = quad.p[order[i]];
    out[i] = {truncateToPixel(corner.x), truncateToPixel(corner.y)};
  }
}

void drawHorizontalGuide(GuideCanvas& dc, const ViewRect& rect, float y) {
  GuidePoint line[2];
  horizontalGuidePoints(rect, y, line);
  dc.Polyline(line, 2, kGuidePen);
}

void drawVerticalGuide(GuideCanvas& dc, const ViewRect& rect, float x) {
  GuidePoint line[2];
  verticalGuidePoints(rect, x, line);
  dc.Polyline(line, 2, kGuidePen);
}

void drawRectOutline(GuideCanvas& dc, const ViewRect& rect, bool highlight, PageRGB windowTextColour) {
  GuidePoint outline[5];
  rectOutlinePoints(rect, outline);
  dc.Polyline(outline, 5, outlinePen(highlight, windowTextColour));
}

void drawQuadOutline(GuideCanvas& dc, const FPQuad& quad, bool highlight, PageRGB windowTextColour) {
  GuidePoint outline[5];
  quadOutlinePoints(quad, outline);
  dc.Polyline(outline, 5, outlinePen(highlight, windowTextColour));
}

void PictureGuideCanvas::Mix(int x, int y, const GuidePen& pen) {
  // The phase advances before the clipping below, so dots in a partial picture fall where they
  // would in the whole window.
  bool skip = pen.dotted && (dotPhase_++ % 2 == 1);
  if (skip) return;
  x -= left_;
  y -= top_;
  if (x < 0 || y < 0 || x >= picture_->width() || y >= picture_->height()) return;
  PageRGB old = picture_->at(x, y);
  PageRGB mixed = pen.mix == GuideMix::Invert
                      ? PageRGB{uint8_t(255 - old.r), uint8_t(255 - old.g), uint8_t(255 - old.b)}
                      : PageRGB{uint8_t(old.r ^ pen.colour.r), uint8_t(old.g ^ pen.colour.g),
                                uint8_t(old.b ^ pen.colour.b)};
  picture_->set(x, y, mixed);
}

// Bresenham's walk from each point towards the next, the end point left out.
void PictureGuideCanvas::Polyline(const GuidePoint* points, int count, const GuidePen& pen) {
  // Dots start afresh for each polyline, so a second drawing meets the same pixels; within one
  // they run on across corners.
  dotPhase_ = 0;
  for (int i = 0; i + 1 < count; ++i) {
    int x = points[i].x, y = points[i].y;
    const int x1 = points[i + 1].x, y1 = points[i + 1].y;
    // dy is kept negative, so that error can hold the balance of both directions in one sum.
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int error = dx + dy;
    while (x != x1 || y != y1) {
      Mix(x, y, pen);
      // Taken before either step, so both tests see the same error and both may pass for a
      // diagonal move. From (0, 0) to (3, 1) this draws (0, 0), (1, 0) and (2, 1).
      const int twice = 2 * error;
      if (twice >= dy) error += dy, x += sx;
      if (twice <= dx) error += dx, y += sy;
    }
  }
}
