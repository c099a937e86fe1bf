/*
 * Keeps the outline of a selection or rectangle and changes it while the user moves, scales or
 * rotates it. A press starts a gesture, which saves the outline in quadBefore_ and begins the
 * view's drag capture; pointer moves update the state, and the matching End method returns to idle
 * and ends the capture. Geometry is held in upright page space, while handles are hit and sized in
 * scroll pixels. Moving and scaling change quad_ itself, but rotating changes only an angle that
 * is applied when drawing or measuring.
 */
#include "view/tools/object_tracker.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/matrix.h"
#include "core/geometry/quad.h"
#include "core/geometry/transform.h"
#include "edit/query/select_query.h"
#include "view/page_space.h"
#include "view/tools/tracker_geometry.h"

namespace {

// The outline and handles: RGB (110, 230, 255) mixed so that it shows in
// that colour on white (XOR with its complement), and vanishes when drawn
// again.
constexpr GuidePen kTrackerPen = {false, {145, 25, 0}, GuideMix::XorPen};
constexpr GuidePen kMarkerPen = {false, {0, 0, 0}, GuideMix::Invert};
// A handle reaches from 3 pixels before its point to 4 after it.
constexpr int kHandleBefore = 3, kHandleAfter = 4;
// Serves both as the smallest angle, in radians, and as the smallest corner shift that HasChanged
// counts.
constexpr float kNoAngle = 0.0001f;

FPRect boxOfQuad(const FPQuad& quad) {
  FPRect box;
  fpQuadBBox(&box, &quad);
  return box;
}

FPQuad mapped(const FPQuad& quad, const FPMatrix& matrix) {
  FPQuad out;
  fpMatrixTransformQuad(&out, &matrix, &quad);
  return out;
}

FPPoint mapped(FPPoint point, const FPMatrix& matrix) {
  FPPoint out;
  fpMatrixTransformPoint(&out, &matrix, &point);
  return out;
}

// Both edges count as inside, so a handle's square takes 8 pixels each way.
bool contains(const ViewRect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

}  // namespace

// A caller may pass an earlier outline as quadBefore, so that HasChanged compares with that one. A
// centre passed in is marked to be handed on by TakeCentre, but its marker stays hidden.
void ObjectTracker::Init(ToolHost* view, FPSelect* select, const FPRect& box, const FPQuad& quad,
                         std::optional<FPPoint> centre, const FPQuad* quadBefore) {
  view_ = view;
  select_ = select;
  box_ = box;
  quad_ = quad;
  quadBefore_ = quadBefore ? *quadBefore : quad;
  empty_ = false;
  kind_ = kTrackIdle;
  handle_ = 0;
  centreShown_ = false;
  centre_ = centre;
  keepCentre_ = centre.has_value();
}

// Without a selection ButtonDown can only find handles; ButtonDownOnRect also takes presses inside
// the outline. Unlike Init, this leaves the gesture state and the centre as they were.
void ObjectTracker::InitFromRect(ToolHost* view, const FPRect& box, const FPQuad* quadBefore) {
  view_ = view;
  select_ = nullptr;
  box_ = box;
  fpQuadFromRect(&quad_, &box);
  quadBefore_ = quadBefore ? *quadBefore : quad_;
  empty_ = false;
}

// The centre and keepCentre_ survive, so TakeCentre still works after a reset.
void ObjectTracker::Reset() {
  box_ = {};
  quad_ = quadBefore_ = {};
  empty_ = true;
  kind_ = kTrackIdle;
  handle_ = 0;
}

ViewPoint ObjectTracker::ToScroll(FPPoint page) const { return view_->Model().PagePointToScroll({page.x, page.y}); }

FPPoint ObjectTracker::ToPage(ViewPoint scroll) const { return toolPagePoint(*view_, scroll); }

// The first corner starts the box and the others widen it, so the order and turn of the corners do
// not matter.
ViewRect ObjectTracker::ScrollBounds(const FPQuad& quad) const {
  ViewRect r = {};
  for (int i = 0; i < 4; ++i) {
    const ViewPoint p = ToScroll(quad.p[i]);
    const int x = truncateToPixel(p.x), y = truncateToPixel(p.y);
    r = i == 0 ? ViewRect{x, y, x, y}
               : ViewRect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
  }
  return r;
}

ViewRect ObjectTracker::Rect() const { return empty_ || !view_ ? ViewRect{} : ScrollBounds(quad_); }

// The square has the same pixel size at every zoom: a handle at (100, 50) gives left 97, top 47,
// right 104, bottom 54.
ViewRect ObjectTracker::HandleRect(int handle) const {
  const ViewPoint centre = ToScroll(handlePoint(quad_, handle));
  const int x = truncateToPixel(centre.x), y = truncateToPixel(centre.y);
  return {x - kHandleBefore, y - kHandleBefore, x + kHandleAfter, y + kHandleAfter};
}

int ObjectTracker::HitAnyHandle(ViewPoint point) const { return HitHandle(point) != 0 ? 1 : 0; }

// Where squares overlap on a small outline, the first in kHandleHitOrder wins. An outline with
// empty bounds has no handles to hit.
int ObjectTracker::HitHandle(ViewPoint point) const {
  if (empty_ || !view_ || Rect().empty()) return 0;
  const int x = truncateToPixel(point.x), y = truncateToPixel(point.y);
  for (int handle : kHandleHitOrder)
    if (contains(HandleRect(handle), x, y)) return handle;
  return 0;
}

// The kind follows from where the corner lies on screen, not from its number, so it suits a turned
// or mirrored outline. A square starts 3 pixels before its point: with bounds from 100 to 180, a
// corner at 100 starts at 97 and counts as left, one at 180 starts at 177 and does not.
int ObjectTracker::CornerCursorKind(int handle) const {
  const ViewRect h = HandleRect(handle), r = Rect();
  const bool left = h.left < r.left, above = h.top < r.top;
  if (above) return left ? 1 : 2;
  return left ? 3 : 4;
}

// Tested in the order left, right, bottom, top. With bounds from 100 to 180 across, a middle at
// 100 gives 5; below the top, one at 180 reaches 184 and gives 6, while one at 140 reaches only
// 144 and gives 7.
int ObjectTracker::EdgeCursorKind(int handle) const {
  const ViewRect h = HandleRect(handle), r = Rect();
  if (h.left <= r.left) return 5;
  if (h.top > r.top) return h.right >= r.right ? 6 : 7;
  return 8;
}

// During scaling the held handle decides, since the pointer may have left its square. Handles 1 to
// 4 are corners, higher numbers edges.
int ObjectTracker::HandleCursorKind(ViewPoint point) const {
  const int handle = kind_ == kTrackScaling ? handle_ : HitHandle(point);
  if (handle == 0) return 0;
  return handle <= 4 ? CornerCursorKind(handle) : EdgeCursorKind(handle);
}

// Opposite corners share a cursor, as do opposite edges; kind 0, no handle, gives the caller's own
// cursor.
ToolCursor trackerCursor(int kind, ToolCursor none) {
  switch (kind) {
    case 1: case 4: return kCursorSizeNWSE;
    case 2: case 3: return kCursorSizeNESW;
    case 5: case 6: return kCursorSizeWE;
    case 7: case 8: return kCursorSizeNS;
    default: return none;
  }
}

// Compares with the outline saved when the gesture began. A rotation does not show here, because
// it leaves quad_ unturned.
bool ObjectTracker::HasChanged() const {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(quad_.p[i].x - quadBefore_.p[i].x) >= kNoAngle ||
        std::fabs(quad_.p[i].y - quadBefore_.p[i].y) >= kNoAngle)
      return true;
  return false;
}

void ObjectTracker::DrawOutline(GuideCanvas& canvas, const FPQuad& quad) const {
  const PageViewModel& model = view_->Model();
  FPQuad client;
  for (int i = 0; i < 4; ++i) {
    const ViewPoint p = model.ScrollToClient(ToScroll(quad.p[i]));
    client.p[i] = {p.x, p.y};
  }
  GuidePoint outline[5];
  quadOutlinePoints(client, outline);
  canvas.Polyline(outline, 5, kTrackerPen);
}

void ObjectTracker::DrawHandles(GuideCanvas& canvas) const {
  const PageViewModel& model = view_->Model();
  for (int handle = 1; handle <= kHandleCount; ++handle) {
    GuidePoint square[5];
    rectOutlinePoints(model.ScrollToClientRect(HandleRect(handle)), square);
    canvas.Polyline(square, 5, kTrackerPen);
  }
}

// A small ring of eight points with a cross inside.
void ObjectTracker::DrawCentreMarker(GuideCanvas& canvas) const {
  const ViewPoint c = view_->Model().ScrollToClient(ToScroll(*centre_));
  const int x = truncateToPixel(c.x), y = truncateToPixel(c.y);
  const GuidePoint ring[9] = {{x - 2, y - 5}, {x + 2, y - 5}, {x + 5, y - 2}, {x + 5, y + 2}, {x + 2, y + 5},
                              {x - 2, y + 5}, {x - 5, y + 2}, {x - 5, y - 2}, {x - 2, y - 5}};
  canvas.Polyline(ring, 9, kMarkerPen);
  const GuidePoint across[2] = {{x - 3, y}, {x + 4, y}}, down[2] = {{x, y - 3}, {x, y + 4}};
  canvas.Polyline(across, 2, kMarkerPen);
  canvas.Polyline(down, 2, kMarkerPen);
}

// Handles appear only when no gesture is running. A rotation below the smallest angle draws the
// plain outline.
void ObjectTracker::Draw(GuideCanvas& canvas, bool duringDrag) const {
  if (empty_ || !view_) return;
  if (kind_ == kTrackRotating && std::fabs(AngleInUse()) >= kNoAngle) {
    DrawRotated(canvas);
  } else {
    DrawOutline(canvas, quad_);
  }
  if (!duringDrag && kind_ == kTrackIdle) DrawHandles(canvas);
  if (centreShown_ && centre_) DrawCentreMarker(canvas);
}

void ObjectTracker::DrawRotated(GuideCanvas& canvas) const {
  if (!centre_) return;
  DrawOutline(canvas, rotateQuad(quad_, AngleInUse(), *centre_));
}

// Handles are tried first because their squares overlap the objects. The inside test asks the
// selection itself, in the page's own space, hence the conversion of the upright point. 0 means
// that nothing was hit and no gesture began.
int ObjectTracker::ButtonDown(ViewPoint point, FPPoint page) {
  if (const int handle = HitHandle(point)) {
    StartScale(handle);
    return kTrackScaling;
  }
  const FPPage* record = view_ ? view_->CurrentPage() : nullptr;
  if (!select_ || !record) return 0;
  const FPPoint onPage = uprightPointToPage(record, page);
  if (!fpSelectContainsPoint(select_, &onPage)) return 0;
  StartMove(point);
  return kTrackMoving;
}

// Tests the outline alone, so a press in a gap between objects also starts a move.
int ObjectTracker::InsideQuad(ViewPoint point) {
  const FPPoint page = ToPage(point);
  if (empty_ || !fpQuadContainsPoint(&quad_, &page)) return 0;
  StartMove(point);
  return 1;
}

int ObjectTracker::ButtonDownOnRect(ViewPoint point) {
  if (empty_ || Rect().empty()) return 0;
  if (const int handle = HitHandle(point)) {
    StartScale(handle);
    return kTrackScaling;
  }
  return InsideQuad(point) ? kTrackMoving : 0;
}

void ObjectTracker::StartMove(ViewPoint point) {
  kind_ = kTrackMoving;
  handle_ = 0;
  moveStart_ = ToPage(point);
  quadBefore_ = quad_;
  view_->BeginDragCapture();
}

// Each call starts again from quadBefore_, so rounding does not build up: a press at (10, 10) with
// the pointer now at (15, 12) shifts the saved outline by (5, 2), whatever came between.
void ObjectTracker::MoveBy(ViewPoint point) {
  const FPPoint now = ToPage(point);
  quad_ = quadBefore_;
  fpQuadTranslate(&quad_, now.x - moveStart_.x, now.y - moveStart_.y);
  box_ = boxOfQuad(quad_);
}

// Adds to the present outline and leaves quadBefore_ alone, so HasChanged sees the shift.
void ObjectTracker::OffsetBy(float dx, float dy) {
  fpQuadTranslate(&quad_, dx, dy);
  box_ = boxOfQuad(quad_);
}

void ObjectTracker::EndMove() {
  kind_ = kTrackIdle;
  view_->EndDragCapture();
}

// Chooses the axes that scaling follows. A single object is scaled along its own axes, found from
// where its matrix puts (0, 0), (1, 0) and (0, 1) on the upright page; several objects or a bare
// rectangle use the page's axes. False means the object's matrix gives no usable inverse.
bool ObjectTracker::TakeScaleSpace() {
  toUpright_ = fromUpright_ = {1, 0, 0, 1, 0, 0};
  const FPPage* page = view_->CurrentPage();
  if (!select_ || !page || fpSelectCountObjects(select_) != 1) return true;
  const FPMatrix own = *fpSelectGetMatrix(select_);
  const FPPoint origin = pagePointToUpright(page, mapped(FPPoint{0, 0}, own));
  const FPPoint xUnit = pagePointToUpright(page, mapped(FPPoint{1, 0}, own));
  const FPPoint yUnit = pagePointToUpright(page, mapped(FPPoint{0, 1}, own));
  if (!matrixFromImages(origin, xUnit, yUnit, &toUpright_)) return false;
  return calcInverseMatrix(&fromUpright_, &toUpright_) == 0;
}

void ObjectTracker::StartScale(int handle) {
  handle_ = handle;
  quadBefore_ = quad_;
  kind_ = kTrackScaling;
  scalable_ = TakeScaleSpace();
  // ruleBefore_ stays fixed through the drag, while the other two copies follow the pointer.
  // TakeScaleSpace must run first, as it sets fromUpright_.
  ruleBefore_ = freeQuad_ = proportionalQuad_ = mapped(quad_, fromUpright_);
  anchor_ = mapped(scaleAnchor(ruleBefore_, handle), toUpright_);
  view_->BeginDragCapture();
}

// A singular object leaves the outline as it was.
void ObjectTracker::ScaleTo(ViewPoint point, bool proportional) {
  if (!scalable_) return;
  const FPPoint p = mapped(ToPage(point), fromUpright_);
  // Both results are kept up to date on each move, so switching proportional scaling on or off
  // during a drag takes effect at once.
  freeScale(&freeQuad_, handle_, p);
  proportionalScale(&proportionalQuad_, ruleBefore_, handle_, p);
  quad_ = mapped(proportional ? proportionalQuad_ : freeQuad_, toUpright_);
  box_ = boxOfQuad(quad_);
}

void ObjectTracker::EndScale() {
  kind_ = kTrackIdle;
  handle_ = 0;
  view_->EndDragCapture();
}

void ObjectTracker::StartRotate(ViewPoint point) {
  quadBefore_ = quad_;
  kind_ = kTrackRotating;
  handle_ = 0;
  angle_ = snapped_ = 0;
  snappedInUse_ = false;
  rotateStart_ = ToPage(point);
  // A centre already set is kept. Otherwise the middle of the bounds in whole scroll pixels is
  // used, 140 for a box from 100 to 180, and its marker is shown.
  if (!centre_) {
    const ViewRect r = Rect();
    centre_ = ToPage({static_cast<float>(r.left + (r.right - r.left) / 2),
                      static_cast<float>(r.top + (r.bottom - r.top) / 2)});
    centreShown_ = true;
  }
  view_->BeginDragCapture();
}

// The angle is the difference of two directions seen from the centre and is not brought back into
// one half turn: from 3.0 to -3.0 gives -6.0, the same turn as about 0.28. snapRotation also gets
// the previous snapped angle, which is kept while snap is off.
void ObjectTracker::RotateTo(ViewPoint point, bool snap) {
  if (!centre_) return;
  const FPPoint now = ToPage(point);
  const float from = std::atan2(rotateStart_.y - centre_->y, rotateStart_.x - centre_->x);
  const float to = std::atan2(now.y - centre_->y, now.x - centre_->x);
  angle_ = to - from;
  if (snap) snapped_ = snapRotation(angle_, snapped_);
  snappedInUse_ = snap;
}

// Makes the press point of the current rotation the centre, so StartRotate must have run before.
void ObjectTracker::SetCentre() {
  centre_ = rotateStart_;
  centreShown_ = true;
}

// Clears the angle without turning quad_, so the angle must be read before this call. The centre
// is marked for TakeCentre to hand on.
void ObjectTracker::EndRotate() {
  kind_ = kTrackIdle;
  handle_ = 0;
  angle_ = snapped_ = 0;
  snappedInUse_ = false;
  keepCentre_ = true;
  view_->EndDragCapture();
}

// The bounds of the turned outline, or the plain bounds without a centre or a noticeable angle.
ViewRect ObjectTracker::RotatedBounds() const {
  if (!centre_ || std::fabs(AngleInUse()) < kNoAngle) return Rect();
  return ScrollBounds(rotateQuad(quad_, AngleInUse(), *centre_));
}

// Hands the centre out once: a second call gives nothing until Init receives a centre or another
// rotation ends.
std::optional<FPPoint> ObjectTracker::TakeCentre() {
  if (!keepCentre_) return std::nullopt;
  keepCentre_ = false;
  return centre_;
}
