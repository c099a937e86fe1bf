#pragma once
// The page view's tools draw rubber-band rectangles, rotated outlines and
// guide lines with inverting pens, so that drawing the same figure twice
// erases it. The figures are worked out here; a canvas (the window's, or a
// picture in memory) draws their polylines.
#include "core/geometry/geometry_types.h"
#include "view/page_picture.h"

struct GuidePoint {
  int x, y;
};

// How the pen meets the screen: Invert inverts every pixel it covers
// whatever the pen's colour; XorPen XORs the pen's colour into it.
enum class GuideMix { Invert, XorPen };

struct GuidePen {
  bool dotted;
  PageRGB colour;
  GuideMix mix;
};

class GuideCanvas {
 public:
  virtual ~GuideCanvas() = default;
  // Lines from each point to the next, one pixel wide; each line leaves out
  // its end point, so a corner is drawn once.
  virtual void Polyline(const GuidePoint* points, int count, const GuidePen& pen) = 0;
};

// The colour of the outline of a figure that is not highlighted.
constexpr PageRGB kOutlineColour = {0, 60, 255};

// A device-pixel coordinate from a float, truncated; values beyond any
// screen (and NaN) are held to a bounded range.
int truncateToPixel(float value);

// The outline pen: dotted in the window-text colour, XORed, for a
// highlighted figure; else solid in kOutlineColour, inverting.
GuidePen outlinePen(bool highlight, PageRGB windowTextColour);

// The figures' points (rectangles in device pixels).
void horizontalGuidePoints(const ViewRect& rect, float y, GuidePoint out[2]);
void verticalGuidePoints(const ViewRect& rect, float x, GuidePoint out[2]);
void rectOutlinePoints(const ViewRect& rect, GuidePoint out[5]);
void quadOutlinePoints(const FPQuad& quad, GuidePoint out[5]);

void drawHorizontalGuide(GuideCanvas& dc, const ViewRect& rect, float y);
void drawVerticalGuide(GuideCanvas& dc, const ViewRect& rect, float x);
void drawRectOutline(GuideCanvas& dc, const ViewRect& rect, bool highlight, PageRGB windowTextColour = {0, 0, 0});
void drawQuadOutline(GuideCanvas& dc, const FPQuad& quad, bool highlight, PageRGB windowTextColour = {0, 0, 0});

// A canvas over a picture in memory, drawing as the screen does; the
// picture's pixel (0, 0) is the client point (left, top), so that a
// picture of part of the window takes that part of each figure.
class PictureGuideCanvas : public GuideCanvas {
 public:
  explicit PictureGuideCanvas(PagePicture* picture, int left = 0, int top = 0)
      : picture_(picture), left_(left), top_(top) {}
  void Polyline(const GuidePoint* points, int count, const GuidePen& pen) override;

 private:
  void Mix(int x, int y, const GuidePen& pen);
  PagePicture* picture_;
  int left_, top_;
  int dotPhase_ = 0;
};
