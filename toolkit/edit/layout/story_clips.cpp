// Text of a story that its clipping path hides: a character whose clip
// group's path does not overlap it at all.
#include <algorithm>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page_list.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"

namespace {

// Top and bottom are sorted first, so boxes of either vertical direction compare alike; left is
// taken to be no greater than right. Touching edges count as overlap: spans 0 to 10 and 10 to 20
// overlap.
bool overlaps(const FPRect& a, const FPRect& b) {
  const float aLow = std::min(a.top, a.bottom), aHigh = std::max(a.top, a.bottom);
  const float bLow = std::min(b.top, b.bottom), bHigh = std::max(b.top, b.bottom);
  return a.left <= b.right && b.left <= a.right && aLow <= bHigh && bLow <= aHigh;
}

VisObj* hidingClip(const VisObj* node) {
  VisObj* clip = node->clipParent;
  return clip && !overlaps(clip->bbox, node->bbox) ? clip : nullptr;
}

struct HidingClip {
  VisObj* clip;
  TLine* line;
};

// Lists each hiding clip once, with the first line where it hides a character, so that the
// deletion below does not meet the same clip twice. One character outside is enough to list a clip
// that shows others.
std::vector<HidingClip> hidingClips(TLine* line) {
  std::vector<HidingClip> found;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next)
    for (int32_t i = 0; i < l->count; ++i) {
      VisObj* clip = hidingClip(l->nodes[i]);
      const bool known = std::any_of(found.begin(), found.end(), [&](const HidingClip& h) { return h.clip == clip; });
      if (clip && !known) found.push_back({clip, l});
    }
  return found;
}

// A galley that followed or was clipped by the deleted path takes another.
void repairGalley(TLine* line, const VisObj* clip) {
  TextGalley* galley = line->galley;
  if (!galley || line->count == 0) return;
  // The clip is already deleted here, so its pointer is only compared, never followed. A galley
  // without a first or last character is left with no anchor.
  if (galley->anchor == clip) {
    VisObj* first = fpTLGalleyFirstChar(&galley->node.obj);
    VisObj* last = fpGalleyLastChar(galley);
    galley->anchor = first && last ? fpGalleyEnsureAnchor(line->page, first, last) : nullptr;
  }
  if (galley->node.obj.clipParent == clip) galley->node.obj.clipParent = line->nodes[0]->clipParent;
}

}  // namespace

int fpTLStoryHiddenByClip(TLine* line) { return hidingClips(line).empty() ? 0 : 1; }

int fpTLStoryDeleteHidingClips(TLine* line) {
  // The list is built in full before the first deletion, so changes to clip parents do not disturb
  // the search. An error stops the loop, and earlier deletions stand.
  for (const HidingClip& h : hidingClips(line)) {
    if (int rc = fpPageDeleteObject(h.line->page, h.clip)) return rc;
    repairGalley(h.line, h.clip);
  }
  return 0;
}
