/*
 * Keeps the adjustable frame round a text galley: four corners in page space, handles in client
 * pixels, and the drag of one edge. Init comes first, since every mapping goes through its view;
 * setting the geometry then fills quad_, from which Place derives rect_ and handles_. ButtonDown
 * finds the handle under a press and starts a drag, DragTo moves the edge in quad_ and places the
 * handles again, and EndDrag leaves the moved quad for HasChanged and DraggedBox to read. The
 * tracker changes only its own members, so a new size has to be taken from DraggedBox.
 */
#include "view/tools/text_frame_tracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "edit/layout/galleys.h"
#include "shell/app_tables.h"
#include "view/page_space.h"

namespace {

// Coordinates closer than this count as equal, which also keeps nearly upright or level lines away
// from the divisions in projectOnto.
constexpr float kSame = 0.0001f;

bool same(float a, float b) { return std::fabs(a - b) < kSame; }

// The foot of the perpendicular from `p` onto the line through `a` and `b`
// (neither upright nor level: the callers test those first).
FPPoint projectOnto(FPPoint p, FPPoint a, FPPoint b) {
  // The slope of the line; the perpendicular has slope -1/m, and x is where the two meet. For p
  // (0,2) and the line through (0,0) and (1,1), m is 1, x is 2/2 = 1 and y is 2 - 1 = 1.
  const float m = (a.y - b.y) / (a.x - b.x);
  const float x = (p.y + p.x / m - (a.y - a.x * m)) / (m + 1 / m);
  return {x, p.y - (x - p.x) / m};
}

// Moves `moved` onto the projection of `p` onto the line a-b, `follower`
// by the same offset.
void moveParallel(FPPoint* moved, FPPoint* follower, FPPoint p, FPPoint a, FPPoint b) {
  const FPPoint to = projectOnto(p, a, b);
  // The follower goes first, because the offset needs the old place of `moved`.
  follower->x += to.x - moved->x;
  follower->y += to.y - moved->y;
  *moved = to;
}

// Takes x (or, with `level`, y) of the point into both corners.
void setEdge(FPPoint* c1, FPPoint* c2, FPPoint p, bool level) {
  if (level) {
    c1->y = c2->y = p.y;
  } else {
    c1->x = c2->x = p.x;
  }
}

// Rounds to the nearest pixel, halves upward: 2.5 gives 3 and -2.5 gives -2.
int pixel(float v) { return truncateToPixel(std::floor(v + 0.5f)); }

// A square handle of `below` pixels left of and above the centre and
// `above` right of and below it, bounds inclusive.
ViewRect handleAt(ViewPoint centre, int below, int above) {
  // Around a centre at 100, 4 and 3 give 96 to 103, eight pixels; 4 and 4 give 96 to 104, nine
  // pixels with a true middle one.
  const int x = pixel(centre.x), y = pixel(centre.y);
  return {x - below, y - below, x + above, y + above};
}

ViewPoint middle(ViewPoint a, ViewPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool inside(const ViewRect& r, ViewPoint p) {
  const int x = pixel(p.x), y = pixel(p.y);
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

float distance(FPPoint a, FPPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The slots of the handle rectangles and the kinds they stand for, in the
// order a press tests them.
constexpr int kSlotTop = 0, kSlotBottom = 1, kSlotLeft = 2, kSlotRight = 3, kSlotLink = 4, kSlotOverset = 5;
struct HandleSlot {
  int slot;
  int kind;
};
// On a frame so small that handles overlap, the first match wins, so left and right go before top
// and bottom.
constexpr HandleSlot kHitOrder[] = {
    {kSlotLeft, kFrameLeft}, {kSlotRight, kFrameRight}, {kSlotTop, kFrameTop}, {kSlotBottom, kFrameBottom}};

const GuidePen kInvert = {false, {0, 0, 0}, GuideMix::Invert};
// XOR drawing cancels itself where strokes overlap, so strokes that cross have to share no pixel.
const GuidePen kOversetPen = {false, {255, 0, 0}, GuideMix::XorPen};

// The outline of a handle, its bounds inclusive.
void drawHandleBox(GuideCanvas& canvas, const ViewRect& r) {
  const GuidePoint box[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
  canvas.Polyline(box, 5, kInvert);
}

void drawHandle(GuideCanvas& canvas, const ViewRect& r, bool horizontal) {
  drawHandleBox(canvas, r);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const GuidePoint across[2] = {horizontal ? GuidePoint{r.left - 1, cy} : GuidePoint{cx, r.top - 1},
                                horizontal ? GuidePoint{r.right + 2, cy} : GuidePoint{cx, r.bottom + 2}};
  canvas.Polyline(across, 2, kInvert);
}

// A box with a plus in it: the galley's text runs on past its foot, hidden.
void drawOversetMark(GuideCanvas& canvas, const ViewRect& r) {
  const GuidePoint box[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
  canvas.Polyline(box, 5, kOversetPen);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // The upright is split at the crossing. In a box from 96 to 104 the level stroke runs 98 to 103,
  // the upper piece 98 to 100 and the lower one 101 to 103.
  const GuidePoint across[2] = {{r.left + 2, cy}, {r.right - 1, cy}}, down[2] = {{cx, r.top + 2}, {cx, cy}},
                   up[2] = {{cx, cy + 1}, {cx, r.bottom - 1}};
  canvas.Polyline(across, 2, kOversetPen);
  canvas.Polyline(down, 2, kOversetPen);
  canvas.Polyline(up, 2, kOversetPen);
}

}  // namespace

// The box is the whole galley's, in upright page space; a null galley gives an all-zero box.
FPRect fpTLGetCharPageBox(const TextGalley* galley) {
  FPRect box{};
  if (galley) fpGalleyGetUprightBox(galley, &box);
  return box;
}

// Moves one side of the quad to `p`, the opposite side staying put. Corners run bottom left, top
// left, top right, bottom right, as SetGeometryFromBox lays them. A side along an axis takes one
// coordinate of `p`; a slanted frame slides the side along its neighbour, so it stays parallel to
// itself. An unknown kind changes nothing.
void dragFrameEdge(FPQuad* quad, int kind, FPPoint p) {
  FPPoint* c = quad->p;
  const bool leftUpright = same(c[0].x, c[1].x), leftLevel = same(c[0].y, c[1].y);
  const bool bottomLevel = same(c[0].y, c[3].y), bottomUpright = same(c[0].x, c[3].x);
  switch (kind) {
    case kFrameLeft:
      // Upright left sides take x from `p`. On a frame turned by a quarter the left side lies
      // level, so y is taken instead.
      if (leftUpright || bottomLevel || leftLevel || bottomUpright)
        setEdge(&c[0], &c[1], p, !(leftUpright || bottomLevel));
      else
        moveParallel(&c[0], &c[1], p, c[0], c[3]);
      break;
    case kFrameRight: {
      const bool upright = same(c[2].x, c[3].x) || bottomLevel;
      if (upright || same(c[2].y, c[3].y) || bottomUpright)
        setEdge(&c[3], &c[2], p, !upright);
      else
        moveParallel(&c[3], &c[2], p, c[0], c[3]);
      break;
    }
    case kFrameBottom:
      if (bottomLevel || leftUpright || bottomUpright || leftLevel)
        setEdge(&c[0], &c[3], p, bottomLevel || leftUpright);
      else
        moveParallel(&c[0], &c[3], p, c[1], c[0]);
      break;
    case kFrameTop: {
      const bool level = same(c[1].y, c[2].y) || leftUpright;
      if (level || same(c[1].x, c[2].x) || leftLevel)
        setEdge(&c[1], &c[2], p, level);
      else
        moveParallel(&c[1], &c[2], p, c[1], c[0]);
      break;
    }
    default: break;
  }
}

// The length the drag changes, measured along the side itself so that it holds for turned frames:
// the top side for left and right, the left side otherwise. With 72 points to the unit, 144 points
// read "2.00" and the suffix. An index out of range falls back to the first unit.
std::string frameSizeText(const FPQuad& quad, int kind, int unitIndex) {
  const RulerUnit& unit = kRulerUnits[unitIndex >= 0 && unitIndex < kRulerUnitCount ? unitIndex : 0];
  const bool across = kind == kFrameLeft || kind == kFrameRight;
  const float points = across ? distance(quad.p[1], quad.p[2]) : distance(quad.p[0], quad.p[1]);
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, points / unit.pointsPerUnit,
                                       std::chars_format::fixed, 2);
  if (ec != std::errc()) return {};
  // to_chars writes no closing null, so the string is bounded by `end`.
  return std::string(text, end) + " " + unit.suffix;
}

void TextFrameTracker::Init(const ToolHost* view, const GalleyRec& galley) {
  *this = TextFrameTracker();
  view_ = view;
  galley_ = galley;
}

void TextFrameTracker::SetGeometry(const ViewRect& rect, const FPRect& box, const FPQuad& quad) {
  rect_ = rect;
  galleyBox_ = box;
  quad_ = quad;
  // New geometry always switches the link handle off; it has to be switched on after this call.
  linkable_ = false;
  Place();
}

void TextFrameTracker::SetGeometryFromBox(const FPRect& box) {
  // The frame stands 1 page unit outside the text box, and DraggedBox takes the same unit off
  // again, so both must change together.
  const FPRect grown = grownRect(box, 1);
  ViewRect rect = toolClientRect(*view_, grown);
  rect = {rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
  FPQuad quad;
  quad.p[0] = {grown.left, grown.bottom};
  quad.p[1] = {grown.left, grown.top};
  quad.p[2] = {grown.right, grown.top};
  quad.p[3] = {grown.right, grown.bottom};
  SetGeometry(rect, box, quad);
  galley_.box = box;
}

ViewPoint TextFrameTracker::ToClient(FPPoint page) const {
  const PageViewModel& model = view_->Model();
  return model.ScrollToClient(model.PagePointToScroll({page.x, page.y}));
}

FPPoint TextFrameTracker::ToPage(ViewPoint client) const {
  const PageViewModel& model = view_->Model();
  const ViewPoint p = model.ScrollPointToPage(model.ClientToScroll(client));
  return {p.x, p.y};
}

// rect_ and handles_ are client pixels fixed at this moment, while Draw maps quad_ afresh; after a
// scroll or zoom this has to run again for the handles to meet the outline.
void TextFrameTracker::Place() {
  ViewPoint c[4];
  float left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < 4; ++i) {
    c[i] = ToClient(quad_.p[i]);
    left = i ? std::min(left, c[i].x) : c[i].x;
    right = i ? std::max(right, c[i].x) : c[i].x;
    top = i ? std::min(top, c[i].y) : c[i].y;
    bottom = i ? std::max(bottom, c[i].y) : c[i].y;
  }
  rect_ = {pixel(left), pixel(top), pixel(right), pixel(bottom)};
  handles_[kSlotTop] = handleAt(middle(c[1], c[2]), 4, 3);
  handles_[kSlotBottom] = handleAt(middle(c[0], c[3]), 4, 3);
  handles_[kSlotLeft] = handleAt(middle(c[0], c[1]), 4, 3);
  handles_[kSlotRight] = handleAt(middle(c[3], c[2]), 4, 3);
  // A sixth of the way up the right side: from (300,200) towards (300,80) the centre is (300,180).
  // The overset mark sits likewise a sixth along the bottom, clear of the middle handles.
  const ViewPoint link = {c[3].x + (c[2].x - c[3].x) / 6, c[3].y + (c[2].y - c[3].y) / 6};
  handles_[kSlotLink] = handleAt(link, 4, 4);
  const ViewPoint overset = {c[3].x + (c[0].x - c[3].x) / 6, c[3].y + (c[0].y - c[3].y) / 6};
  handles_[kSlotOverset] = handleAt(overset, 4, 4);
}

int TextFrameTracker::HitTest(ViewPoint client) const {
  if (rect_.empty()) return kFrameNone;
  for (const HandleSlot& h : kHitOrder)
    if (inside(handles_[h.slot], client)) return h.kind;
  if (linkable_ && inside(handles_[kSlotLink], client)) return kFrameLink;
  return kFrameNone;
}

bool TextFrameTracker::ButtonDown(ViewPoint client) {
  hitKind_ = HitTest(client);
  if (hitKind_ == kFrameNone) return false;
  // A press on the link handle is taken but starts no drag; hitKind_ tells it apart.
  if (hitKind_ != kFrameLink) StartDrag(client, hitKind_);
  return true;
}

void TextFrameTracker::StartDrag(ViewPoint client, int kind) {
  state_ = kDragging;
  kind_ = kind;
  dragStart_ = ToPage(client);
  rectBefore_ = rect_;
  quadBefore_ = quad_;
}

void TextFrameTracker::EndDrag() {
  state_ = 0;
  kind_ = 0;
}

// Compares whole pixels against the rectangle saved by StartDrag, so a drag too small to shift a
// rounded bound counts as no change.
bool TextFrameTracker::HasChanged() const {
  return rect_.left != rectBefore_.left || rect_.top != rectBefore_.top || rect_.right != rectBefore_.right ||
         rect_.bottom != rectBefore_.bottom;
}

void TextFrameTracker::DragTo(ViewPoint client) {
  if (state_ != kDragging) return;
  // The edge goes to the pointer itself, not by the distance from dragStart_, and each step builds
  // on the quad the last one left.
  dragFrameEdge(&quad_, kind_, ToPage(client));
  Place();
}

// Page y runs upward, so top is the largest y here and the smallest in Place. Taking extremes also
// keeps the box in order when an edge crosses its opposite: left dragged to 250 past a right side
// at 200 gives 200 to 250, then 201 to 249.
FPRect TextFrameTracker::DraggedBox() const {
  FPRect box{};
  for (int i = 0; i < 4; ++i) {
    const FPPoint p = quad_.p[i];
    box.left = i ? std::min(box.left, p.x) : p.x;
    box.right = i ? std::max(box.right, p.x) : p.x;
    box.bottom = i ? std::min(box.bottom, p.y) : p.y;
    box.top = i ? std::max(box.top, p.y) : p.y;
  }
  return grownRect(box, -1);
}

void TextFrameTracker::Draw(GuideCanvas& canvas) const {
  // A drag is drawn even when the moved edge has left rect_ empty, so the user can still see it
  // and pull it back.
  if (rect_.empty() && state_ != kDragging) return;
  FPQuad inClient;
  for (int i = 0; i < 4; ++i) {
    const ViewPoint p = ToClient(quad_.p[i]);
    inClient.p[i] = {p.x, p.y};
  }
  drawQuadOutline(canvas, inClient, false);
  if (state_ == kDragging) {
    DrawGuides(canvas);
    return;
  }
  drawHandle(canvas, handles_[kSlotTop], true);
  drawHandle(canvas, handles_[kSlotBottom], true);
  drawHandle(canvas, handles_[kSlotLeft], false);
  drawHandle(canvas, handles_[kSlotRight], false);
  if (overset_) drawOversetMark(canvas, handles_[kSlotOverset]);
  if (!linkable_) return;
  const ViewRect& link = handles_[kSlotLink];
  drawHandleBox(canvas, link);
  const int cy = (link.top + link.bottom) / 2;
  const GuidePoint stroke[2] = {{link.left + 2, cy}, {link.right - 1, cy}};
  canvas.Polyline(stroke, 2, kInvert);
}

// Dotted lines along the dragged edge out to the client area's sides.
void TextFrameTracker::DrawGuides(GuideCanvas& canvas) const {
  const GuidePen pen = {true, {0, 0, 0}, GuideMix::XorPen};
  const int width = view_->Model().ClientWidth(), height = view_->Model().ClientHeight();
  // `a` and `b` are the ends of the dragged edge: corners 1 and 0 for left, 2 and 3 for right, 1
  // and 2 for top, 0 and 3 for bottom.
  const int a = kind_ == kFrameLeft ? 1 : kind_ == kFrameRight ? 2 : kind_ == kFrameTop ? 1 : 0;
  const int b = kind_ == kFrameLeft ? 0 : kind_ == kFrameRight ? 3 : kind_ == kFrameTop ? 2 : 3;
  const ViewPoint p = ToClient(quad_.p[a]), q = ToClient(quad_.p[b]);
  if (kind_ == kFrameLeft || kind_ == kFrameRight) {
    // The stretch of the edge itself is left out, as the outline covers it: an edge from 80 to 200
    // in a client area 600 high gives guides from 0 to 80 and from 200 to 600.
    const int x = pixel(p.x), upper = pixel(std::min(p.y, q.y)), lower = pixel(std::max(p.y, q.y));
    const GuidePoint above[2] = {{x, 0}, {x, upper}}, below[2] = {{x, lower}, {x, height}};
    canvas.Polyline(above, 2, pen);
    canvas.Polyline(below, 2, pen);
  } else {
    const int y = pixel(p.y), first = pixel(std::min(p.x, q.x)), last = pixel(std::max(p.x, q.x));
    const GuidePoint before[2] = {{0, y}, {first, y}}, after[2] = {{last, y}, {width, y}};
    canvas.Polyline(before, 2, pen);
    canvas.Polyline(after, 2, pen);
  }
}
