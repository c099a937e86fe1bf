// The selection tool's changes of geometry: moves, scales and rotations
// made with the mouse, the Rotate mode and the arrow keys' nudges, each
// committed to the document as one undo step.
#include <cmath>
#include <cstdio>

#include "core/base/error_status.h"
#include "core/geometry/point.h"
#include "core/geometry/quad.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "shell/commands/command_ids.h"
#include "shell/progress_callbacks.h"
#include "view/page_space.h"
#include "view/tools/select_tool.h"

namespace {

constexpr float kNoArea = 0.0001f;

FPRect boxOf(const FPQuad& quad) {
  FPRect box;
  fpQuadBBox(&box, &quad);
  return box;
}

// Twice the signed area of a quadrilateral: 0 for one squashed flat.
float quadArea(const FPQuad& q) {
  float area = 0;
  for (int i = 0; i < 4; ++i) {
    const FPPoint& a = q.p[i];
    const FPPoint& b = q.p[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

// The same box with its corners renumbered so that the first is the
// bottom-left one of `reference`'s (a box of a turned page maps its
// upright corners onto other corners of the page's space).
FPQuad levelOrder(const FPQuad& quad, const FPQuad& reference) {
  int first = 0;
  for (int i = 1; i < 4; ++i) {
    const FPPoint& p = reference.p[i];
    const FPPoint& best = reference.p[first];
    if (p.x + p.y < best.x + best.y) first = i;
  }
  FPQuad out;
  for (int i = 0; i < 4; ++i) out.p[i] = quad.p[(i + first) % 4];
  return out;
}

int arrowDirection(ToolKey key) {
  switch (key) {
    case ToolKey::Left: return 1;
    case ToolKey::Right: return 2;
    case ToolKey::Up: return 3;
    case ToolKey::Down: return 4;
    default: return 0;
  }
}

}  // namespace

std::string rotationReadout(float radians, int* direction) {
  const double degrees = radToDeg(radians);
  // The nearest whole degree: a snapped 45 in single precision reads 44.99999.
  const int whole = std::isfinite(degrees) ? static_cast<int>(std::lround(std::fmod(degrees, 360.0))) : 0;
  const int angle = (whole % 360 + 360) % 360;
  if (*direction < 0 && angle != 0) *direction = angle <= 180 ? 1 : 0;
  char text[64];
  if (*direction == 1) {
    std::snprintf(text, sizeof text, "rotation = %d degrees anti-clockwise", angle);
  } else if (*direction == 0) {
    std::snprintf(text, sizeof text, "rotation = %d degrees clockwise", angle == 0 ? 0 : 360 - angle);
  } else {
    std::snprintf(text, sizeof text, "rotation = %d degrees", angle);
  }
  return text;
}

void VantaSelectObj::MoveSelectionToTracker() {
  if (!RealiseBlock()) return;
  FPPage* page = Page();
  const FPRect before = uprightRectToPage(page, boxOf(tracker_->GetQuadBefore()));
  const FPRect after = uprightRectToPage(page, boxOf(tracker_->GetQuad()));
  const FPRect upright = boxOf(tracker_->GetQuadBefore());
  if (fpSelectMove(select_, &before, &after, page->index, 1) != 0) {
    Report(trvGetError(), nullptr);
    return;
  }
  fpSelectPopFromClip(select_, page->index);
  Changed(upright);
}

// A box squashed flat (or one object that cannot be scaled) leaves the
// objects as they were: nothing is recorded.
void VantaSelectObj::CommitScale() {
  FPPage* page = Page();
  const FPQuad& now = tracker_->GetQuad();
  if (std::fabs(quadArea(now)) < kNoArea || !RealiseBlock()) return;
  FPQuad before = uprightQuadToPage(page, tracker_->GetQuadBefore());
  FPQuad after = uprightQuadToPage(page, now);
  const FPPoint anchor = uprightPointToPage(page, tracker_->GetAnchor());
  if (fpSelectCountObjects(select_) != 1) {
    after = levelOrder(after, before);
    before = levelOrder(before, before);
  }
  const FPRect upright = boxOf(tracker_->GetQuadBefore());
  if (fpSelectUpdateVisualScale(select_, &anchor, &before, &after, page->index, 0, 1) != 0) {
    if (trvGetError() == kErrUnexpectedFormat) {
      trvClearError();
    } else {
      Report(trvGetError(), nullptr);
    }
    return;
  }
  fpSelectPopFromClip(select_, page->index);
  Changed(upright);
}

void VantaSelectObj::OnRotateButtonDown(int flags, ViewPoint point) {
  SyncPage();
  shiftAtPress_ = (flags & kToolShiftFlag) != 0;
  if (!tracker_ || !MayModify()) return;
  tracker_->StartRotate(point);
  if (centreMarkerWanted_) tracker_->SetCentreShown(true);
  lastPoint_ = point;
  rotationDirection_ = -1;
  rotated_ = false;
}

void VantaSelectObj::OnRotateMouseMove(int flags, ViewPoint point) {
  if (!tracker_ || tracker_->GetKind() != kTrackRotating || !tracker_->GetCentre()) return;
  if (point.x == lastPoint_.x && point.y == lastPoint_.y) return;
  DragTo(point, (flags & kToolShiftFlag) != 0);
  rotated_ = true;
  setDragReadout(rotationReadout(tracker_->AngleInUse(), &rotationDirection_));
}

// A drag turns the selection and the Select mode follows; a click moves
// the centre there.
void VantaSelectObj::OnRotateButtonUp(int) {
  endDragReadout();
  if (!tracker_ || tracker_->GetKind() != kTrackRotating) return;
  const bool turned = rotated_ && tracker_->GetCentre() && std::fabs(tracker_->AngleInUse()) >= 0.0001f;
  if (turned) {
    CommitRotation();
  } else if (!rotated_) {
    tracker_->SetCentre();
  }
  tracker_->EndRotate();
  rotated_ = false;
  tracker_->RestoreQuadBefore();
  RebuildTracker();
  if (turned) host_->SetModeAndTool(cmd::kModeSelection);
}

void VantaSelectObj::CommitRotation() {
  if (!RealiseBlock()) return;
  FPPage* page = Page();
  const FPPoint centre = uprightPointToPage(page, *tracker_->GetCentre());
  const FPRect upright = boxOf(tracker_->GetQuadBefore());
  if (fpSelectRotate(select_, tracker_->AngleInUse(), &centre, page->index) != 0) {
    Report(trvGetError(), nullptr);
    return;
  }
  fpSelectPopFromClip(select_, page->index);
  const ViewRect turned = tracker_->RotatedBounds();
  const PageViewModel& model = host_->Model();
  const ViewRect client = model.ScrollToClientRect(turned);
  host_->InvalidateClient({client.left - 6, client.top - 6, client.right + 6, client.bottom + 6});
  Changed(upright);
}

// An arrow nudges while no other arrow does; Shift makes the steps ten
// points.
bool VantaSelectObj::OnKeyDown(ToolKey key) {
  SyncPage();
  if (key == ToolKey::Delete || key == ToolKey::Back) {
    if (!HasSelection()) return false;
    Delete();
    return true;
  }
  if (key == ToolKey::Shift) {
    shiftHeld_ = true;
    return false;
  }
  const int direction = arrowDirection(key);
  if (!direction || !tracker_ || !shown_ || !MayModify()) return false;
  if (keyMove_ != 0 && keyMove_ != direction) return true;
  if (tracker_->GetKind() != kTrackIdle && keyMove_ == 0) return true;
  const float step = shiftHeld_ ? 10.0f : 1.0f;
  if (keyMove_ == 0) {
    tracker_->KeepQuadAsBefore();
    keyMove_ = direction;
  } else {
    tracker_->SetKind(kTrackMoving);
  }
  const float dx = direction == 1 ? -step : direction == 2 ? step : 0;
  const float dy = direction == 3 ? step : direction == 4 ? -step : 0;
  tracker_->OffsetBy(dx, dy);
  return true;
}

bool VantaSelectObj::OnKeyUp(ToolKey key) {
  if (key == ToolKey::Shift) {
    shiftHeld_ = false;
    return false;
  }
  const int direction = arrowDirection(key);
  if (!direction || direction != keyMove_ || !tracker_) return false;
  tracker_->SetKind(kTrackIdle);
  if (tracker_->HasChanged()) MoveSelectionToTracker();
  keyMove_ = 0;
  RebuildTracker();
  return true;
}
