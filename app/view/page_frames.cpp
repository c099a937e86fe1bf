/*
 * Works out where frames and highlights lie on the view and draws them into the paint's picture. A
 * rectangle goes from upright page space to view coordinates, and the target's origin is taken off
 * just before pixels are written. DrawBoxFrames picks the annotation items that suit the mouse
 * mode, builds a BoxFrame for each through annotItemFrame and boxFrameOf, and draws it with
 * drawBoxFrame. Labels are only collected, still in view coordinates, for the caller.
 */
#include "view/page_frames.h"

#include <algorithm>
#include <cstring>

#include "core/objects/object.h"
#include "core/text/page_range.h"
#include "view/guide_drawing.h"
#include "view/win_gdi.h"

namespace {

constexpr PageRGB kHatchGrey = {192, 192, 192};

// A page rectangle (upright) in view coordinates, in order.
ViewRect viewRectOf(const PageViewModel& model, const FPRect& page) {
  const ViewRect v = model.ScrollRectToView(model.PageRectToScroll(page, false));
  // The conversion may swap edges, so they are sorted here; the drawing loops run from left to
  // right and top to bottom and would draw nothing on a reversed rectangle.
  return {std::min(v.left, v.right), std::min(v.top, v.bottom), std::max(v.left, v.right), std::max(v.top, v.bottom)};
}

// Subtracts the origin: with dx 100 a left edge at 130 lands on column 30 of the picture.
ViewRect shiftedBy(const ViewRect& r, int dx, int dy) { return {r.left - dx, r.top - dy, r.right - dx, r.bottom - dy}; }

// A page rectangle (upright) in the target's coordinates, in order.
ViewRect targetRect(const PageViewModel& model, const FPRect& page, PaintTarget target) {
  return shiftedBy(viewRectOf(model, page), target.x, target.y);
}

// A frame of later pages: every other pixel the box's colour, the rest grey.
void hatchFrame(PagePicture* picture, const ViewRect& r, PageRGB colour) {
  // Right and bottom are exclusive, so the last row is bottom - 1 and the last column right - 1.
  // The colour goes on odd coordinates of the picture and grey on even ones.
  for (int x = r.left; x < r.right; ++x) {
    picture->set(x, r.top, (x & 1) ? colour : kHatchGrey);
    picture->set(x, r.bottom - 1, (x & 1) ? colour : kHatchGrey);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    picture->set(r.left, y, (y & 1) ? colour : kHatchGrey);
    picture->set(r.right - 1, y, (y & 1) ? colour : kHatchGrey);
  }
}

// An item without a subtype reads as empty text, which keeps null out of the strcmp calls and
// matches no framed kind.
const char* subtypeOf(const AnnotItem* item) { return item->subtype ? item->subtype->text : ""; }

bool isFramedKind(const char* subtype, int mouseMode) {
  if (mouseMode == kModeImageBox) return std::strcmp(subtype, "Tarvel Image Box") == 0;
  return (mouseMode == kModeTableBox || mouseMode == kModeLink) &&
         (std::strcmp(subtype, "Tarvel Table Box") == 0 || std::strcmp(subtype, "Link") == 0);
}

void fillHandles(PagePicture* picture, const ViewRect& r, PageRGB colour) {
  constexpr int s = kBoxHandleSize;
  // The handles lie inside the four corners. On a frame under 20 pixels wide or high they overlap,
  // which does not show as they share one colour.
  for (const ViewRect& handle : {ViewRect{r.left, r.top, r.left + s, r.top + s}, ViewRect{r.right - s, r.top, r.right, r.top + s},
                                 ViewRect{r.right - s, r.bottom - s, r.right, r.bottom},
                                 ViewRect{r.left, r.bottom - s, r.left + s, r.bottom}})
    picture->fill(handle, colour);
}

// The picture's offset of client coordinates, for the guide canvas.
class OffsetCanvas : public GuideCanvas {
 public:
  OffsetCanvas(PagePicture* picture, int dx, int dy) : inner_(picture), dx_(dx), dy_(dy) {}
  void Polyline(const GuidePoint* points, int count, const GuidePen& pen) override {
    // The points are moved in a copy, as the caller's array is const and may be used again.
    std::vector<GuidePoint> moved(points, points + count);
    for (GuidePoint& p : moved) p = {p.x + dx_, p.y + dy_};
    inner_.Polyline(moved.data(), count, pen);
  }

 private:
  PictureGuideCanvas inner_;
  int dx_, dy_;
};

}  // namespace

void fillOrFrameRect(PagePicture* picture, const ViewRect& rect, PageRGB colour, bool fill) {
  if (!picture || rect.empty()) return;
  if (fill) {
    picture->fill(rect, colour);
    return;
  }
  // Four strips one pixel thick make the frame. The corners are filled twice, which is harmless
  // with a plain fill but would cancel out with an inverting one.
  picture->fill({rect.left, rect.top, rect.right, rect.top + 1}, colour);
  picture->fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  picture->fill({rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  picture->fill({rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

void drawXorRect(PagePicture* picture, const ViewRect& rect, uint8_t red, uint8_t green, uint8_t blue) {
  if (!picture) return;
  // Clipped first, so that pixels are read and written only inside the picture.
  const ViewRect part = intersectRects(rect, {0, 0, picture->width(), picture->height()});
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      // With black a channel of 200 becomes 55, and a second pass turns it back to 200.
      picture->set(x, y, mixPen(R2_NOTXORPEN, {red, green, blue}, picture->at(x, y)));
    }
  }
}

void drawXorRectOnView(PaintTarget target, const ViewRect& view, PageRGB colour) {
  drawXorRect(target.picture, {view.left - target.x, view.top - target.y, view.right - target.x, view.bottom - target.y},
              colour.r, colour.g, colour.b);
}

PageRGB boxKindColour(const char* subtype) {
  if (std::strcmp(subtype, "Tarvel Crop Box") == 0) return {0, 0, 0};
  if (std::strcmp(subtype, "Tarvel Image Box") == 0) return {255, 5, 0};
  if (std::strcmp(subtype, "Tarvel Table Box") == 0) return {0, 0, 255};
  return kHatchGrey;
}

bool boxFrameOf(const PageViewModel& model, const FPRect& rect, const PageRange& range, int page, int pageCount,
                PageRGB colour, BoxFrame* frame) {
  // `frame` is left untouched when the page is outside the range. Otherwise every field is set,
  // handles and labels too, so one BoxFrame can be reused from item to item.
  if (!pageRangeContains(page, pageCount, &range)) return false;
  frame->rect = viewRectOf(model, rect);
  frame->colour = colour;
  frame->hatched = pageRangePartFirst(&range, 0) != page;
  frame->handles = false;
  frame->labels.clear();
  return true;
}

bool annotItemFrame(const PageViewModel& model, const AnnotItem* item, int page, int pageCount, BoxFrame* frame) {
  const char* subtype = subtypeOf(item);
  if (!boxFrameOf(model, item->rect, item->pages, page, pageCount, boxKindColour(subtype), frame)) return false;
  ViewRect& r = frame->rect;
  // A flat box grows upwards and a narrow one to the right: left and right both at 40 give 40 to
  // 43. This comes before the label is placed, so the label is centred on the widened frame.
  if (r.bottom == r.top) r.top = r.bottom - 3;
  if (r.right == r.left) r.right = r.left + 3;
  // Only the solid frame on the range's first page carries the kind's name.
  if (!frame->hatched) frame->labels.push_back({subtype, (r.left + r.right) / 2, r.bottom, LabelPlace::BottomCentre, frame->colour});
  return true;
}

ViewRect frameLabelRect(const FrameLabel& label, int width, int height) {
  int x = label.x, y = label.y;
  switch (label.place) {
    // For a point at (100, 50) and a text of 40 x 12 this gives the rectangle 80, 38, 120, 50.
    case LabelPlace::BottomCentre: x -= width / 2; y -= height; break;
    case LabelPlace::Centre: x -= width / 2; y -= height / 2; break;
    case LabelPlace::BottomRight: x -= width; y -= height; break;
  }
  return {x, y, x + width, y + height};
}

void drawBoxFrame(PaintTarget target, const BoxFrame& frame, std::vector<FrameLabel>* labels) {
  if (!target.picture) return;
  const ViewRect r = shiftedBy(frame.rect, target.x, target.y);
  if (frame.hatched) {
    hatchFrame(target.picture, r, frame.colour);
  } else {
    fillOrFrameRect(target.picture, r, frame.colour, false);
  }
  if (frame.handles) fillHandles(target.picture, r, frame.colour);
  // The labels are not shifted with the frame: they keep view coordinates whatever part of the
  // view this target covers.
  if (labels) labels->insert(labels->end(), frame.labels.begin(), frame.labels.end());
}

bool DrawBoxFrames(const PageViewModel& model, const AnnotItem* items, int page, int pageCount, int mouseMode,
                   PaintTarget target, std::vector<FrameLabel>* labels) {
  bool drawn = false;
  // The list is the document's; a damaged one is still walked a bounded number of times.
  int budget = 1 << 20;
  BoxFrame frame;
  for (const AnnotItem* item = items; item && budget-- > 0; item = item->next) {
    // The kind is tested first, which spares the range test and the conversion for items the mode
    // does not show.
    if (!isFramedKind(subtypeOf(item), mouseMode) || !annotItemFrame(model, item, page, pageCount, &frame)) continue;
    drawBoxFrame(target, frame, labels);
    drawn = true;
  }
  return drawn;
}

void DrawGalleyFrames(const PageViewModel& model, const std::vector<FPQuad>& frames, PaintTarget target) {
  // The canvas adds its offset, so the target's origin goes in negated.
  OffsetCanvas canvas(target.picture, -target.x, -target.y);
  for (const FPQuad& quad : frames) {
    FPQuad inView;
    // Each corner is converted by itself, so a slanted text frame keeps its shape instead of
    // becoming its bounding rectangle.
    for (int i = 0; i < 4; ++i) {
      const ViewPoint p = model.PagePointToView({quad.p[i].x, quad.p[i].y});
      inView.p[i] = {p.x, p.y};
    }
    drawQuadOutline(canvas, inView, false);
  }
}

void drawHighlightRect(const PageViewModel& model, const FPRect* highlight, bool onPage, PaintTarget target) {
  if (!highlight || !onPage || !model.HasPage()) return;
  const ViewRect r = targetRect(model, *highlight, target);
  // Black makes the not-XOR fill a plain inversion, so the text under the highlight stays
  // readable.
  drawXorRect(target.picture, r, 0, 0, 0);
}
