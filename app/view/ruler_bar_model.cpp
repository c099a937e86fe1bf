/*
 * Holds the ruler's state between idle updates and turns a marker drag into new indents.
 * OnUpdateCmdUI copies the view's figures into the markers and into the one mapping they all point
 * at. ButtonDown picks a marker and sets its limits, MouseMove moves it, and ButtonUp reads the
 * indents back from the marker positions. While `dragged_` is set, idle updates are ignored, so
 * the view's old indents cannot overwrite the drag.
 */
#include "view/ruler_bar_model.h"

#include <algorithm>
#include <cmath>

namespace {

// Marker pictures: the indent triangles and the left indent's box.
constexpr int kMarkerWidth = 9;
constexpr int kMarkerHeight = 6;
// Where the markers stand: the first-line marker over the strip's top,
// the indent markers on its foot with the box under the left one.
constexpr int kFirstLineY = kRulerTopBorder - 3;
// 4 + 13 - 6 + 1 = 12, so the indent triangles cover rows 12 to 17 and reach one pixel below the
// strip.
constexpr int kIndentY = kRulerTopBorder + kRulerStripHeight - kMarkerHeight + 1;
constexpr int kTabY = kRulerTopBorder + 8;
constexpr int kScaleRow = kRulerTopBorder + 6;
// Default tab stops every half inch.
constexpr int32_t kDefaultTab = 720;
// How far a tab marker may be dragged left of the margin.
constexpr int32_t kTabMinimum = -2000;

void addMarks(std::vector<RulerMark>* marks, const RulerMapping& map, const RulerMeasure& unit, int64_t width,
              int direction, int64_t skip) {
  // The width is raised by one because rulerTicks leaves out its end, and a mark exactly on the
  // page edge is wanted.
  for (const RulerTick& tick : rulerTicks(unit, width + 1)) {
    const int64_t at = tick.twips * direction;
    if (at == skip) continue;
    marks->push_back({map.XOfTwips(at), tick.height, tick.label});
  }
}

}  // namespace

// The markers keep pointers to `mapping_`, and the left one also to `first_`, which is why the
// class cannot be copied.
RulerBarModel::RulerBarModel()
    : measure_(&rulerMeasure(0)),
      left_(kMarkerLeftBox, kMarkerIndent, kMarkerWidth, kMarkerHeight),
      first_(kMarkerFirstLine, kMarkerWidth, kMarkerHeight),
      right_(kMarkerIndent, kMarkerWidth, kMarkerHeight) {
  left_.SetOwner(&mapping_);
  left_.SetY(kIndentY);
  left_.Link(&first_);
  first_.SetOwner(&mapping_);
  first_.SetY(kFirstLineY);
  right_.SetOwner(&mapping_);
  right_.SetY(kIndentY);
  for (RulerTabMarker& tab : tabs_) {
    tab.SetOwner(&mapping_);
    tab.SetY(kTabY);
    tab.SetPosition(0);
    tab.SetRange(0, 100);
  }
}

bool RulerBarModel::OnUpdateCmdUI(const RulerViewState& view) {
  if (dragged_) return false;
  bool repaint = false;
  if (view.pageWidth != pageWidth_ || view.pageHeight != pageHeight_ || view.leftMargin != leftMargin_ ||
      view.rightMargin != rightMargin_) {
    pageWidth_ = view.pageWidth;
    pageHeight_ = view.pageHeight;
    leftMargin_ = view.leftMargin;
    rightMargin_ = view.rightMargin;
    repaint = true;
  }
  if (view.unit != unit_) {
    unit_ = view.unit;
    measure_ = &rulerMeasure(view.unit);
    repaint = true;
  }
  const RulerIndentReport& report = view.indents;
  if (report.known != known_) {
    known_ = report.known;
    repaint = true;
  }
  showFirstLine_ = known_;
  const int32_t leftAt = report.indents.firstLine + report.indents.textIndent;
  // Needs the margins already updated above, since UsableWidth reads them: a 12240 page with
  // margins of 1440 leaves 9360, and a right indent of 720 puts the marker at 8640.
  const int32_t rightAt = UsableWidth() - report.indents.right;
  // With the indents unknown the hidden first-line marker stays where it was, so it causes no
  // repaint.
  const int32_t firstAt = known_ ? report.indents.firstLine : first_.Position();
  repaint |= leftAt != left_.Position() || rightAt != right_.Position() || firstAt != first_.Position();
  // No marker is tracking here, so moving the left marker does not pull the first-line marker
  // along.
  left_.SetPosition(leftAt);
  first_.SetPosition(firstAt);
  right_.SetPosition(rightAt);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    // Slots beyond the reported stops go back to 0, which clears tabs left from the previous
    // paragraph.
    const int32_t at = i < report.tabs.size() ? report.tabs[i] : 0;
    repaint |= at != tabs_[i].Position();
    tabs_[i].SetPosition(at);
  }
  // Twips times 0.05 are points, and a point is one pixel at zoom 1: a margin of 1440 at zoom 1.5
  // adds 108 pixels. Adding 0.5 before the floor rounds to the nearest pixel.
  const int zero = view.pageOffset + static_cast<int>(std::floor(
                                         static_cast<double>(view.leftMargin) * view.zoom * 0.05 + view.centring + 0.5));
  if (zero != zeroPoint_ || std::fabs(view.zoom - zoom_) >= 0.0001f || view.scroll != scroll_) repaint = true;
  zeroPoint_ = zero;
  zoom_ = view.zoom;
  scroll_ = view.scroll;
  // Changed in place, so every marker sees the new zoom and origin through its owner pointer.
  mapping_ = {zoom_, zeroPoint_ - scroll_};
  return repaint;
}

bool RulerBarModel::ButtonDown(ViewPoint point) {
  RulerMarker* hit = nullptr;
  // The left marker is tested first and wins where pictures overlap. Its test also records whether
  // the box was hit, which decides if the first-line marker moves with it.
  if (left_.HitTest(point)) hit = &left_;
  else if (showFirstLine_ && first_.HitTest(point)) hit = &first_;
  else if (right_.HitTest(point)) hit = &right_;
  if (!hit) return false;
  left_.SetLinked(showFirstLine_);
  dragged_ = hit;
  dragged_->SetTracking(true);
  // Left and first-line markers may go out to the page's left edge but not past the right indent;
  // the right marker stops at the further of those two and at the page's right edge.
  left_.SetRange(-leftMargin_, right_.Position());
  first_.SetRange(-leftMargin_, right_.Position());
  right_.SetRange(std::max(first_.Position(), left_.Position()), pageWidth_ - leftMargin_);
  for (RulerTabMarker& tab : tabs_) tab.SetRange(kTabMinimum, pageWidth_ - leftMargin_);
  // The marker jumps to the pointer at once, even if the press was off its centre. Tracking must
  // already be on, or a box drag would leave the first-line marker behind.
  MouseMove(point);
  return true;
}

bool RulerBarModel::Inside(ViewPoint point) const {
  const int right = mapping_.XOfTwips(UsableWidth());
  return point.y >= 0 && point.y < kRulerTopBorder + kRulerStripHeight && point.x >= mapping_.XOfTwips(0) &&
         point.x <= right;
}

bool RulerBarModel::MouseMove(ViewPoint point) {
  if (!dragged_) return false;
  const int64_t twips = mapping_.TwipsOfX(static_cast<int>(std::lround(point.x)));
  // Held to half the int32 range before narrowing, so a far-off pointer cannot wrap to the other
  // side.
  const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(twips, INT32_MIN / 2, INT32_MAX / 2));
  const int32_t before = dragged_->Position();
  const int32_t firstBefore = first_.Position();
  dragged_->SetPositionClamped(clamped, Inside(point));
  return dragged_->Position() != before || first_.Position() != firstBefore;
}

std::optional<RulerDrop> RulerBarModel::ButtonUp(ViewPoint point) {
  if (!dragged_) return std::nullopt;
  // Takes the release point while tracking is still on, so the linked marker makes the last step
  // too.
  MouseMove(point);
  dragged_->SetTracking(false);
  const int marker = dragged_ == &right_   ? kRulerRightMarker
                     : dragged_ == &first_ ? kRulerFirstLineMarker
                                           : kRulerLeftMarker;
  dragged_ = nullptr;
  RulerDrop drop;
  // With the first-line marker hidden, the left marker stands in for it and the text indent comes
  // out as 0.
  const int32_t first = showFirstLine_ ? first_.Position() : left_.Position();
  // The reverse of the sums in OnUpdateCmdUI: first 360, left 720 and right 8640 of 9360 give the
  // record 360, 720, 360.
  drop.indents = {first, UsableWidth() - right_.Position(), left_.Position() - first};
  for (const RulerTabMarker& tab : tabs_)
    if (tab.Position() != 0) drop.tabs.push_back(tab.Position());
  // Sorting comes first because std::unique drops only neighbouring duplicates.
  std::sort(drop.tabs.begin(), drop.tabs.end());
  drop.tabs.erase(std::unique(drop.tabs.begin(), drop.tabs.end()), drop.tabs.end());
  drop.marker = marker;
  return drop;
}

std::optional<int> RulerBarModel::GuideX() const {
  if (!dragged_) return std::nullopt;
  // Taken from the marker rather than the pointer, so the guide stops at the marker's limit.
  return mapping_.XOfTwips(dragged_->Position());
}

RulerPaint RulerBarModel::Paint(bool enabled) const {
  RulerPaint paint{};
  paint.stripLeft = mapping_.XOfTwips(0);
  paint.stripRight = mapping_.XOfTwips(UsableWidth());
  paint.strip = !enabled ? RulerPaint::kFace : showFirstLine_ ? RulerPaint::kWindow : RulerPaint::kLavender;
  paint.scaleRow = kScaleRow;
  if (measure_->twipsPerUnit <= 0) return paint;
  // Scales the page to the right of the zero point, leaving out a mark that would fall on the
  // right margin.
  addMarks(&paint.marks, mapping_, *measure_, pageWidth_ - leftMargin_, 1, UsableWidth());
  // The left margin is scaled with negative places, so a skip value of 1 matches none of them.
  addMarks(&paint.marks, mapping_, *measure_, leftMargin_, -1, 1);
  int32_t lastTab = 0;
  for (const RulerTabMarker& tab : tabs_) lastTab = std::max(lastTab, tab.Position());
  // Default stops begin at the first multiple of 720 beyond the last set tab: a tab at 1000 gives
  // (1 + 1) * 720 = 1440.
  for (int32_t at = (lastTab / kDefaultTab + 1) * kDefaultTab; at < UsableWidth(); at += kDefaultTab)
    paint.defaultTabs.push_back(mapping_.XOfTwips(at));
  return paint;
}

void RulerBarModel::DrawMarkers(RulerPainter& dc) const {
  left_.DrawBoth(dc, showFirstLine_);
  if (showFirstLine_) first_.Draw(dc);
  right_.Draw(dc);
  for (const RulerTabMarker& tab : tabs_) tab.Draw(dc);
}
