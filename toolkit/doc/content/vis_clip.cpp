#include "doc/content/vis_clip.h"

#include <vector>

#include "core/base/error_status.h"
#include "doc/content/vis_list.h"

namespace {

struct ClipFrame {
  VisObj* clip;  // the group's clipping path, or null outside every group
  VisObj* end;   // the node that closes the group; null: the end of the list
};

int levelStep(const VisObj* node) {
  if (node->kind == kVisGSave) return 1;
  if (node->kind == kVisGRestore) return -1;
  return 0;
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
// own stack of open groups instead of recursing.
VisObj* fpVisSetClipParents(VisObj* first, VisObj* end) {
  if (!first) return nullptr;
  std::vector<ClipFrame> frames;
  VisObj* stopAt = end;
  VisObj* node = first;
  if (fpVisIsClipPath(first)) {
    frames.push_back({first, fpVisClipGroupEnd(first)});
    if (first == stopAt) stopAt = frames.back().end;
    node = first->next;
  } else {
    frames.push_back({nullptr, nullptr});
  }
  VisObj* last = first;
  for (; node; node = node->next) {
    node->clipParent = frames.back().clip;
    last = node;
    if (fpVisIsClipPath(node)) {
      VisObj* groupEnd = fpVisClipGroupEnd(node);
      frames.push_back({node, groupEnd});
      // The end of the walk is a clip: its group is handled before stopping.
      if (node == stopAt) {
        if (!groupEnd) stopAt = nullptr;
        else stopAt = groupEnd;
      }
      continue;
    }
    while (frames.size() > 1 && frames.back().end == node) frames.pop_back();
    if (node == stopAt) return node;
  }
  return last;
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
