// The selection tool's hold on the selection: its geometry on the page
// shown, the tracker around it, the band, and the Select mode's mouse.
#include "view/tools/select_tool.h"

#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"
#include "doc/model/document_access.h"
#include "doc/page/page_record.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "shell/key_router.h"
#include "shell/progress_callbacks.h"
#include "view/page_space.h"

namespace {

// A lone level or upright line is given this width so that it can be grabbed.
constexpr float kLineHalfWidth = 8;

}  // namespace

// Neither pointer is owned, and both are used until the destructor has run. `select` may be null:
// the mouse, selection and geometry methods test for it before they use it.
VantaSelectObj::VantaSelectObj(ToolViewHost* host, FPSelect* select)
    : host_(host), select_(select), band_(host, kRectangleBand) {}

// A drag in progress lets the pointer go; the selection is not asked (its
// document may be going).
VantaSelectObj::~VantaSelectObj() {
  if (band_.IsActive() || (tracker_ && tracker_->GetKind() != kTrackIdle)) host_->EndDragCapture();
  // Puts the normal key table back if a selection had switched it; otherwise this call does
  // nothing.
  SwitchAccelerators(false);
}

// -1 stands for no page or no selection object. It is also what trackerPage_ holds while there is
// no tracker.
int VantaSelectObj::PageIndex() const {
  const FPPage* page = Page();
  return select_ && page ? page->index : -1;
}

// The owner password overrides the permission bits; without it the document's modify bit decides.
// Pressing to select needs no such leave, but dragging does.
bool VantaSelectObj::MayModify() const {
  const FPPage* page = Page();
  if (!page || !page->doc) return false;
  return fpDocOwnerPasswordValid(page->doc) || (fpDocGetFlags(page->doc) & kPermModify) != 0;
}

// The flag remembers which table is in force, so RebuildTracker can call this every time and the
// table is set just when it changes.
void VantaSelectObj::SwitchAccelerators(bool objects) {
  if (objects == acceleratorsSwitched_) return;
  setAccelerators(objects ? kAccelTool : kAccelNormal);
  acceleratorsSwitched_ = objects;
}

// Gives the selection's bounds in upright page space. On false neither output has been written, so
// callers must not read them.
bool VantaSelectObj::SelectionGeometry(FPRect* box, FPQuad* quad) const {
  FPPage* page = Page();
  FPRect rect;
  FPQuad pageQuad;
  if (!select_ || !page || !fpSelectGetBoundsQuad(select_, &pageQuad, page->index, 1, &rect)) return false;
  *box = grownRect(pageRectToUpright(page, rect), 0);
  *quad = pageQuadToUpright(page, pageQuad);
  // A level line from x 100 to 300 at y 500 has no height, so its box becomes top 508, bottom 492.
  // The upright box's proportions choose the side, and a box with equal sides is widened sideways.
  if (fpSelectCount(select_) == 1 && (fpSelectIsVerticalLine(select_) || fpSelectIsHorizontalLine(select_))) {
    if (box->right - box->left <= box->top - box->bottom) {
      box->left -= kLineHalfWidth;
      box->right += kLineHalfWidth;
    } else {
      box->top += kLineHalfWidth;
      box->bottom -= kLineHalfWidth;
    }
    // The quad is made again from the widened box, so that the two outputs still describe the same
    // shape.
    fpQuadFromRect(quad, box);
  }
  return true;
}

bool VantaSelectObj::SelectionBox(FPRect* box) const {
  FPQuad quad;
  return SelectionGeometry(box, &quad);
}

// While the tracker is dragged it stays; otherwise a new one follows the
// selection, keeping the rotation centre a rotation left and, during a
// nudge, the outline from before it.
void VantaSelectObj::RebuildTracker() {
  if (tracker_ && tracker_->GetKind() != kTrackIdle) return;
  std::optional<FPPoint> centre;
  std::optional<FPQuad> before;
  // The centre and the earlier outline live in the old tracker, so they must be taken out before
  // it is reset.
  if (tracker_) {
    centre = tracker_->TakeCentre();
    if (keyMove_) before = tracker_->GetQuadBefore();
  }
  tracker_.reset();
  trackerPage_ = -1;
  FPRect box;
  FPQuad quad;
  shown_ = SelectionGeometry(&box, &quad);
  SwitchAccelerators(shown_);
  // With nothing selected on this page no tracker is made, and a rotation centre taken above is
  // dropped with the old one.
  if (!shown_) return;
  tracker_ = std::make_unique<ObjectTracker>();
  tracker_->Init(host_, select_, box, quad, centre, before ? &*before : nullptr);
  tracker_->SetCentreShown(centreMarkerWanted_ && centre.has_value());
  trackerPage_ = PageIndex();
}

void VantaSelectObj::SyncPage() {
  if (tracker_ && trackerPage_ != PageIndex() && tracker_->GetKind() == kTrackIdle) RebuildTracker();
}

void VantaSelectObj::ClearSelection() {
  // The capture is let go while the tracker still exists, since its kind is what tells that a drag
  // is on.
  if (tracker_ && tracker_->GetKind() != kTrackIdle) host_->EndDragCapture();
  if (band_.IsActive()) band_.End();
  if (select_) fpSelectClear(select_);
  unbuilt_.reset();
  tracker_.reset();
  trackerPage_ = -1;
  shown_ = false;
  keyMove_ = 0;
  SwitchAccelerators(false);
}

// 0 comes back both for success and when there is no page, selection or node; in the latter case
// the old selection stays.
int VantaSelectObj::SelectObject(VisObj* node) {
  FPPage* page = Page();
  if (!select_ || !page || !node) return 0;
  fpSelectClear(select_);
  unbuilt_.reset();
  const int rc = fpSelectToggleObject(select_, node, page);
  RebuildTracker();
  return rc;
}

int VantaSelectObj::ToggleObject(VisObj* node) {
  FPPage* page = Page();
  if (!select_ || !page || !node) return 0;
  const int rc = fpSelectToggleObject(select_, node, page);
  RebuildTracker();
  return rc;
}

void VantaSelectObj::HideCentreMarker() {
  centreMarkerWanted_ = false;
  if (tracker_) tracker_->SetCentreShown(false);
}

// The wish is kept apart from the tracker, so that RebuildTracker can apply it to later trackers.
// A tracker without a centre shows no marker.
void VantaSelectObj::ShowCentreMarker() {
  centreMarkerWanted_ = true;
  if (tracker_) tracker_->SetCentreShown(tracker_->GetCentre().has_value());
}

void VantaSelectObj::ForgetRotationCentre() { HideCentreMarker(); }

bool VantaSelectObj::IsDragging() const {
  return band_.IsActive() || (tracker_ && tracker_->GetKind() != kTrackIdle) || keyMove_ != 0;
}

void VantaSelectObj::CancelDrag() {
  endDragReadout();
  if (band_.IsActive()) band_.End();
  // Read before the kind is set to idle, as the test below still needs to know whether a drag was
  // on.
  const bool dragging = tracker_ && tracker_->GetKind() != kTrackIdle;
  if (dragging) {
    tracker_->SetKind(kTrackIdle);
    host_->EndDragCapture();
  }
  // A cancelled band has changed neither selection nor tracker, so nothing needs rebuilding.
  if (!dragging && keyMove_ == 0) return;
  // Cleared before the rebuild, or the new tracker would take over the outline from before the
  // nudge.
  keyMove_ = 0;
  RebuildTracker();
}

void VantaSelectObj::Draw(GuideCanvas& canvas) const {
  // A tracker made for another page is not drawn, as its box belongs to that page's coordinates.
  if (tracker_ && shown_ && trackerPage_ == PageIndex()) tracker_->Draw(canvas, keyMove_ != 0);
  band_.Redraw(canvas);
}

int VantaSelectObj::GetHandleAtPoint(ViewPoint point) const {
  if (!tracker_ || trackerPage_ != PageIndex()) return 0;
  return tracker_->HandleCursorKind(point);
}

// Step 2: a press on the tracker or a selected object starts a drag
// (Shift on an object toggles it instead); elsewhere without Shift the
// selection goes. Then the object under the press is picked or toggled,
// and a press that picks nothing starts a band.
void VantaSelectObj::OnButtonDown(int flags, ViewPoint point) {
  FPPage* page = Page();
  if (!select_ || !page) return;
  SyncPage();
  shiftAtPress_ = (flags & kToolShiftFlag) != 0;
  ctrlAtPress_ = (flags & kToolControlFlag) != 0;
  const FPPoint upright = toolPagePoint(*host_, point);
  FPPoint onPage = uprightPointToPage(page, upright);
  if (tracker_ && shown_) {
    const bool onHandle = tracker_->HitAnyHandle(point) != 0;
    const bool onSelected = fpSelectIsHit(select_, page->index, &onPage) != 0;
    if (!shiftAtPress_ && !onHandle && !onSelected) {
      RebuildTracker();
      fpSelectClear(select_);
    } else if (const int taken = MayModify() ? tracker_->ButtonDown(point, upright) : 0) {
      lastPoint_ = point;
      // A handle scales even with Shift held. Any other drag begun with Shift is ended again, and
      // the press goes on to toggle the object.
      if (!shiftAtPress_ || taken == kTrackScaling) return;
      tracker_->EndMove();
    }
  }
  RebuildTracker();
  if (!shiftAtPress_) fpSelectClear(select_);
  unbuilt_.reset();
  // Starts at 2, the value that leads to a band below, so a query that leaves it unset picks
  // nothing.
  int hit = 2;
  if (fpSelectAtPoint(select_, page->index, &onPage, &hit) != 0) Report(trvGetError(), nullptr);
  if (hit == 0 && !shiftAtPress_) PickUnbuiltBlock(page, upright, onPage);
  RebuildTracker();
  if (!tracker_ || hit == 2) {
    band_.Start(point);
    return;
  }
  // One press can both pick an object and begin moving it. With Shift it just toggles.
  if (!shiftAtPress_ && MayModify() && tracker_->ButtonDownOnRect(point)) lastPoint_ = point;
}

void VantaSelectObj::OnMouseMove(int flags, ViewPoint point) {
  if (band_.IsActive()) {
    band_.Track(flags, point);
    return;
  }
  if (!tracker_ || !MayModify() || tracker_->GetKind() == kTrackIdle) return;
  // The Select mode sends a move before each release; at an unchanged point it must not turn a
  // click into a drag.
  if (point.x == lastPoint_.x && point.y == lastPoint_.y) return;
  DragTo(point, (flags & kToolShiftFlag) != 0);
}

void VantaSelectObj::DragTo(ViewPoint point, bool shift) {
  switch (tracker_->GetKind()) {
    case kTrackMoving: tracker_->MoveBy(point); break;
    case kTrackScaling: tracker_->ScaleTo(point, shift); break;
    case kTrackRotating: tracker_->RotateTo(point, shift); break;
    default: break;
  }
  lastPoint_ = point;
}

void VantaSelectObj::OnButtonUp(int flags) {
  if (band_.IsActive()) {
    FinishBand(flags);
  } else if (tracker_ && tracker_->GetKind() == kTrackMoving) {
    // The change is committed while the tracker still holds its boxes. The drag must then end
    // before RebuildTracker, which leaves a tracker in use alone.
    if (tracker_->HasChanged()) MoveSelectionToTracker();
    tracker_->EndMove();
    RebuildTracker();
  } else if (tracker_ && tracker_->GetKind() == kTrackScaling) {
    if (tracker_->HasChanged()) CommitScale();
    tracker_->EndScale();
    RebuildTracker();
  }
  ctrlAtPress_ = false;
  if (fpSelectHasText(select_, PageIndex()) == 1) host_->UpdateColourButtons();
}

// A band that never moved is a click on empty page: nothing more.
void VantaSelectObj::FinishBand(int flags) {
  // Both values are read before End closes the band.
  const bool drawn = band_.IsDrawn();
  const FPRect band = grownRect(band_.Band(), 0);
  band_.End();
  FPPage* page = Page();
  if (!drawn || !page) return;
  // Shift as held at the release decides here, not at the press: with it the band adds to the
  // selection.
  if (!(flags & kToolShiftFlag)) fpSelectClear(select_);
  unbuilt_.reset();
  const FPRect rect = uprightRectToPage(page, band);
  RebuildTracker();
  if (fpSelectByRect(select_, page->index, &rect, 0) != 0) Report(trvGetError(), nullptr);
  PickUnbuiltArea(page, rect, !(flags & kToolShiftFlag));
  RebuildTracker();
}

// The drag goes on from the window's edge that the view scrolled toward.
void VantaSelectObj::FollowScroll(int side) {
  if (band_.IsActive()) {
    band_.AutoScroll(side);
    return;
  }
  if (!tracker_ || tracker_->GetKind() == kTrackIdle) return;
  const PageViewModel& model = host_->Model();
  // The last point goes to client coordinates, is moved to the edge and comes back through the
  // scrolled view, so the drag advances without a mouse move. No key flags come with scrolling,
  // hence Shift as at the press.
  DragTo(model.ClientToScroll(toolClientEdgePoint(*host_, model.ScrollToClient(lastPoint_), side)), shiftAtPress_);
}
