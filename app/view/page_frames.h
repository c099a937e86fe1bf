#pragma once
// Frames the view draws over the rendered page from its state on each
// paint: the page boxes (the table boxes, image boxes and links of the
// annotation list while their tools are chosen, the box being edited, the
// article beads), the text frames (galleys) of the story being edited, and
// the highlight of the last find result; with the rectangle fills and
// inverting fills they are made of.
#include <cstdint>
#include <string>
#include <vector>

#include "doc/annotitems/annot_item.h"
#include "view/page_paint.h"

// Mouse modes of the table-box, link and image-box tools: box frames show in these.
constexpr int kModeTableBox = 3;
constexpr int kModeLink = 4;
constexpr int kModeImageBox = 5;

// How a frame's text stands by its point: its bottom edge centred there
// (a box's kind), its middle there (a bead's number), or its bottom right
// corner there (the "+" that extends a thread).
enum class LabelPlace { BottomCentre, Centre, BottomRight };

// A text written white on a frame's colour. The pictures here hold pixels
// only: the window writes the texts after the picture is on the screen.
struct FrameLabel {
  std::string text;
  int x, y;  // view coordinates
  LabelPlace place;
  PageRGB colour;
};

// Where a label of `width` x `height` pixels stands (the coordinates of
// its point).
ViewRect frameLabelRect(const FrameLabel& label, int width, int height);

// A page box's frame as the view draws it (view coordinates, in order):
// one pixel wide in its colour on the first page of its pages, every other
// pixel grey on later ones; with its four 10 x 10 corner handles filled.
struct BoxFrame {
  ViewRect rect;
  PageRGB colour;
  bool hatched = false;
  bool handles = false;
  std::vector<FrameLabel> labels;
};

// The side of a frame's corner handles, in pixels.
constexpr int kBoxHandleSize = 10;

// The frame of a box over `rect` (upright page space) on the pages of
// `range`, shown on page `page` of `pageCount`; false when the range does
// not hold the page. Solid on the range's first page, else hatched.
bool boxFrameOf(const PageViewModel& model, const FPRect& rect, const PageRange& range, int page, int pageCount,
                PageRGB colour, BoxFrame* frame);
// The frame of an annotation item (a link or a private box) with its kind
// as its label; a frame of no height or width drawn 3 pixels so.
bool annotItemFrame(const PageViewModel& model, const AnnotItem* item, int page, int pageCount, BoxFrame* frame);
// Draws the frame's pixels into the paint's target; its texts go to
// `labels` when given.
void drawBoxFrame(PaintTarget target, const BoxFrame& frame, std::vector<FrameLabel>* labels);

// Fills `rect` (picture coordinates) with `colour`, or frames it one pixel wide.
void fillOrFrameRect(PagePicture* picture, const ViewRect& rect, PageRGB colour, bool fill);
// Fills `rect` mixing `colour` as a not-XOR pen does: drawing it twice
// gives the picture back; black inverts. Nothing without a picture.
void drawXorRect(PagePicture* picture, const ViewRect& rect, uint8_t red, uint8_t green, uint8_t blue);
// drawXorRect on the paint's target of a rectangle in view coordinates.
void drawXorRectOnView(PaintTarget target, const ViewRect& view, PageRGB colour);

// The frame colour of an annotation item's subtype.
PageRGB boxKindColour(const char* subtype);

// The frames of the items of `items` that apply to page `page` of
// `pageCount` and show in `mouseMode`: the "Tarvel Table Box" and "Link"
// items in modes 3 and 4, the "Tarvel Image Box" items in mode 5 (where
// the boxes the tool moves must be seen); solid in the item's colour on the
// first page of its range, hatched on later pages, their kinds' names to
// `labels` when given. True when some frame was drawn.
bool DrawBoxFrames(const PageViewModel& model, const AnnotItem* items, int page, int pageCount, int mouseMode,
                   PaintTarget target, std::vector<FrameLabel>* labels = nullptr);

// The text frames of the story being edited (quads in upright page space),
// outlined as the text tool shows them.
void DrawGalleyFrames(const PageViewModel& model, const std::vector<FPQuad>& frames, PaintTarget target);

// The highlight of the last find result (upright page space) inverted,
// when it lies on the page shown (`onPage`).
void drawHighlightRect(const PageViewModel& model, const FPRect* highlight, bool onPage, PaintTarget target);
