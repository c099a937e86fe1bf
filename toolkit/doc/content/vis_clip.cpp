#include "doc/content/vis_clip.h"

#include <optional>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"

namespace {

struct ClipFrame {
  VisObj* clip;  // the group's clipping path, or null outside every group
  int level;     // the save level the clip stands on: a restore below it closes the group
};

int levelStep(const VisObj* node) {
  if (node->kind == kVisGSave) return 1;
  if (node->kind == kVisGRestore) return -1;
  return 0;
}

// A group still open in fpVisClipRunBoxes' walk.
struct OpenRun {
  std::size_t slot;  // its entry in the answer
  int level;         // the save level its clip stands on: a restore below it closes the group
  bool any;          // whether `box` holds a visual node yet
  FPRect box;
};

void growRun(OpenRun& run, const FPRect& box) {
  if (run.any) {
    fpRectUnion(&run.box, &run.box, &box);
  } else {
    run.box = box;
    run.any = true;
  }
}

}  // namespace

int fpVisIsClipPath(const VisObj* node) {
  return node && node->kind == kVisPath && fpPaintCodeClips(fpVisPath(node)->paintCode) ? 1 : 0;
}

int fpVisIsClipOnly(const VisObj* node) {
  if (!node || node->kind != kVisPath) return 0;
  int code = fpVisPath(node)->paintCode;
  return code == kPaintClip || code == kPaintEOClip ? 1 : 0;
}

int fpVisIsClipping(const VisObj* node) {
  if (fpVisIsClipPath(node)) return 1;
  return node && node->kind == kVisText && (fpVisText(node)->renderMode & 0x0F) == 7 ? 1 : 0;
}

int fpVisIsClippingMask(const VisObj* node) {
  if (!node || node->kind != kVisPath) return 0;
  const VisPath* path = fpVisPath(node);
  return (path->paintCode >= kPaintGradientFillStroke && path->paintCode <= kPaintGradientEOFill) || path->restripe
             ? 1
             : 0;
}

// Groups nest as deeply as the content sets clips, so the walk keeps its
// own stack of open groups instead of recursing, and closes them by save
// level as it goes instead of looking ahead for each group's end.
VisObj* fpVisSetClipParents(VisObj* first, VisObj* end) {
  if (!first) return nullptr;
  std::vector<ClipFrame> frames;
  int level = 0;
  // When the walk's end is a clip, the walk stops where its group closes:
  // at the first restore below this level.
  std::optional<int> stopBelow;
  VisObj* node = first;
  if (fpVisIsClipPath(first)) {
    frames.push_back({first, 0});
    if (first == end) stopBelow = 0;
    node = first->next;
  } else {
    frames.push_back({nullptr, 0});
  }
  VisObj* last = first;
  uint64_t steps = 0;
  for (; node; node = node->next, ++steps) {
    node->clipParent = frames.back().clip;
    last = node;
    if (fpVisIsClipPath(node)) {
      frames.push_back({node, level});
      if (node == end) stopBelow = level;
      continue;
    }
    level += levelStep(node);
    while (frames.size() > 1 && frames.back().level > level) frames.pop_back();
    if (node == end || (stopBelow && level < *stopBelow)) break;
  }
  trvWorkAdd(steps);
  return last;
}

std::vector<ClipRunBox> fpVisClipRunBoxes(VisObj* first) {
  std::vector<ClipRunBox> boxes;
  std::vector<OpenRun> open;
  auto close = [&] {
    OpenRun run = open.back();
    open.pop_back();
    if (!run.any) return;
    boxes[run.slot].run = run.box;
    if (!open.empty()) growRun(open.back(), run.box);
  };
  int level = 0;
  uint64_t steps = 0;
  for (VisObj* node = first; node; node = node->next, ++steps) {
    if (!open.empty() && fpVisIsVisual(node)) growRun(open.back(), node->bbox);
    level += levelStep(node);
    while (!open.empty() && open.back().level > level) close();
    if (!fpVisIsClipping(node)) continue;
    boxes.push_back({node, {}});
    open.push_back({boxes.size() - 1, level, false, {}});
  }
  while (!open.empty()) close();
  trvWorkAdd(steps);
  return boxes;
}

void fpPathUnclip(VisObj* node, FPPage* page) {
  if (!node || node->kind != kVisPath) return;
  VisPath* path = fpVisPath(node);
  path->paintCode = kPaintStroke;
  path->lineWidth = 0;
  path->stroke = FPColour{};
  path->stroke.space = kSpaceDeviceRGB;
  path->stroke.count = 3;
  int depth = 0;
  for (VisObj* n = node; n; n = n->next) {
    depth += levelStep(n);
    if (depth >= 0) continue;
    fpPageUnlinkVis(page, node);
    fpPageInsertVisAfter(page, n, node);
    return;
  }
}

int fpPageMakeClipGroup(FPPage* page, VisObj* const* nodes, int count) {
  if (!page || !nodes || count < 1 || !nodes[count - 1] || nodes[count - 1]->kind != kVisPath) {
    return trvSetError(kErrInvalidArgument, "No clipping path");
  }
  VisObj* save = fpVisAlloc(page->chain, kVisGSave);
  VisObj* restore = save ? fpVisAlloc(page->chain, kVisGRestore) : nullptr;
  if (!restore) return trvGetError();
  VisObj* clip = nodes[count - 1];
  fpVisPath(clip)->paintCode = kPaintEOClip;
  fpPageInsertVisBefore(page, nullptr, save, clip);
  VisObj* anchor = clip;
  for (int i = 0; i < count - 1; ++i) {
    VisObj* node = nodes[i];
    if (!node || node == clip) continue;
    fpPageUnlinkVis(page, node);
    fpPageInsertVisAfter(page, anchor, node);
    anchor = node;
  }
  fpPageInsertVisAfter(page, anchor, restore);
  return 0;
}
