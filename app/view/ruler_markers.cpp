/*
 * Places, hit-tests and moves the ruler's markers, which store twips and work out pixels from the
 * owner's mapping whenever they are needed. A drag goes through SetPositionClamped, which limits
 * the place and passes it to SetPosition; direct SetPosition calls skip the limits. The double
 * marker forwards its settings to its lower part to keep both pictures together.
 */
#include "view/ruler_markers.h"

#include <algorithm>

#include "view/ruler_scale.h"

int RulerMapping::XOfTwips(int64_t twips) const { return origin + static_cast<int>(twipsToPixels(twips, zoom)); }

int64_t RulerMapping::TwipsOfX(int x) const { return pixelsToTwips(static_cast<int64_t>(x) - origin, zoom); }

ViewRect RulerMarker::Bounds() const {
  const int x = owner_ ? owner_->XOfTwips(position_) : 0;
  // A centred width of 9 at x 100 covers 96 to 105, the right edge excluded.
  const int left = anchoring_ == kMarkerCentred ? x - width_ / 2 : anchoring_ == kMarkerLeftEdge ? x : x - width_;
  return {left, y_, left + width_, y_ + height_};
}

bool RulerMarker::HitTest(ViewPoint point) {
  const ViewRect box = Bounds();
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

void RulerMarker::Draw(RulerPainter& dc) const { dc.DrawMarkerImage(image_, Bounds()); }

// std::clamp needs ordered bounds; if the maximum is below the minimum, the minimum wins.
int32_t RulerMarker::Clamp(int32_t twips) const { return std::clamp(twips, minimum_, std::max(minimum_, maximum_)); }

void RulerMarker::SetPositionClamped(int32_t twips, bool) { SetPosition(Clamp(twips)); }

void RulerMarker::SetRange(int32_t minimum, int32_t maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

RulerDoubleMarker::RulerDoubleMarker(int topImage, int lowerImage, int width, int height)
    : RulerMarker(topImage, width, height - 2), lower_(lowerImage, width, height) {}

bool RulerDoubleMarker::HitTest(ViewPoint point) {
  topHit_ = RulerMarker::HitTest(point);
  return topHit_ || lower_.HitTest(point);
}

void RulerDoubleMarker::DrawBoth(RulerPainter& dc, bool drawTop) const {
  lower_.Draw(dc);
  if (drawTop) RulerMarker::Draw(dc);
}

void RulerDoubleMarker::SetPosition(int32_t twips) {
  // Must run before `position_` changes, as it needs the distance moved: left going from 720 to
  // 900 takes the first line from 360 to 540.
  if (topHit_ && linked_ && linkedOn_ && tracking_) linked_->SetPosition(linked_->Position() + twips - position_);
  position_ = twips;
  lower_.SetPosition(twips);
}

// Dragged by its box, the marker stops where either it or the linked
// marker would leave its range.
void RulerDoubleMarker::SetPositionClamped(int32_t twips, bool) {
  int32_t to = Clamp(twips);
  if (topHit_ && linked_ && linkedOn_ && tracking_) {
    const int32_t offset = linked_->Position() - position_;
    // Shifts the linked marker's range into this marker's places: with left at 720, first line at
    // 360 and a minimum of -1440, the left stops at -1080.
    to = std::clamp(to, linked_->Minimum() - offset, std::max(linked_->Minimum(), linked_->Maximum()) - offset);
    to = Clamp(to);
  }
  SetPosition(to);
}

void RulerDoubleMarker::SetY(int y) {
  lower_.SetY(y);
  // The box sits directly under the lower part: y 12 plus a height of 6 gives 18.
  RulerMarker::SetY(y + lower_.Bounds().bottom - lower_.Bounds().top);
}

void RulerDoubleMarker::SetAnchoring(int anchoring) {
  lower_.SetAnchoring(anchoring);
  RulerMarker::SetAnchoring(anchoring);
}

void RulerDoubleMarker::SetOwner(const RulerMapping* owner) {
  lower_.SetOwner(owner);
  RulerMarker::SetOwner(owner);
}

void RulerDoubleMarker::SetRange(int32_t minimum, int32_t maximum) {
  lower_.SetRange(minimum, maximum);
  RulerMarker::SetRange(minimum, maximum);
}

void RulerTabMarker::SetPositionClamped(int32_t twips, bool inside) {
  // Released outside the strip, a tab falls to 0 and so is gone.
  SetPosition(inside ? Clamp(twips) : 0);
}
