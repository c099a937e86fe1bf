// The tidy passes over a parsed display list.
#include "doc/page/page_tidy.h"

#include <cmath>
#include <vector>

#include "core/objects/dict.h"
#include "core/geometry/rect_overlap.h"
#include "core/objects/dict_find.h"
#include "doc/content/path_geometry.h"
#include "doc/content/path_shape.h"
#include "doc/content/vis_changes.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"

namespace {

constexpr float kCropTolerance = 0.5f;

bool isClipOnly(const VisObj* node) {
  if (node->kind != kVisPath) return false;
  int code = fpVisPath(node)->paintCode;
  return code == kPaintClip || code == kPaintEOClip;
}

bool isClipping(const VisObj* node) {
  return node->kind == kVisPath && fpPaintCodeClips(fpVisPath(node)->paintCode);
}

bool isRectClip(const VisObj* node) { return isClipOnly(node) && fpPathIsRectangle(node); }

bool near(float a, float b) { return std::fabs(a - b) <= kCropTolerance; }

bool coversCropBox(const FPPage* page, const VisObj* clip) {
  FPRect box;
  fpPathGetBBox(&box, clip);
  const FPRect& crop = page->cropBox;
  FPRect common;
  if (!fpRectIntersect(&common, &box, &crop)) return false;
  return near(common.top, crop.top) && near(common.left, crop.left) && near(common.bottom, crop.bottom) &&
         near(common.right, crop.right);
}

void removeWholePageClips(FPPage* page) {
  for (VisObj* n = page->listHead.next; n;) {
    VisObj* next = n->next;
    if (isRectClip(n) && coversCropBox(page, n)) fpPageUnlinkVis(page, n);
    n = next;
  }
}

// One pass over the save/restore pairs; true when it removed any.
bool removeEmptySaves(FPPage* page) {
  bool removed = false;
  for (VisObj* n = page->listHead.next; n;) {
    VisObj* next = n->next;
    if (n->kind != kVisGSave || !next) {
      n = next;
      continue;
    }
    if (next->kind == kVisGRestore) {
      VisObj* after = next->next;
      fpPageUnlinkVis(page, n);
      fpPageUnlinkVis(page, next);
      removed = true;
      n = after;
      continue;
    }
    if (next->kind == kVisGSave) {
      VisObj* outerEnd = fpVisFindGRestore(n);
      if (!outerEnd) {
        fpPageUnlinkVis(page, n);
        removed = true;
      } else if (VisObj* innerEnd = fpVisFindGRestore(next); innerEnd && innerEnd->next == outerEnd) {
        fpPageUnlinkVis(page, next);
        fpPageUnlinkVis(page, innerEnd);
        removed = true;
        continue;  // n may be followed by another doubled save
      }
    }
    n = next;
  }
  return removed;
}

// The EMC that closes the marked content opened at `node`, or null.
VisObj* matchingEMC(VisObj* node) {
  int depth = 0;
  for (VisObj* n = node; n; n = n->next) {
    if (n->kind == kVisBDC || n->kind == kVisBMC) ++depth;
    if (n->kind == kVisEMC && --depth == 0) return n;
  }
  return nullptr;
}

void removeEmptyMarks(FPPage* page) {
  for (VisObj* n = page->listHead.next; n;) {
    VisObj* next = n->next;
    if (n->kind == kVisBDC && next && next->kind == kVisEMC) {
      VisObj* after = next->next;
      fpPageUnlinkVis(page, n);
      fpPageUnlinkVis(page, next);
      n = after;
      continue;
    }
    if (fpVisIsChangeSpan(n) && fpVisIsChangeSpan(next)) {
      if (VisObj* end = matchingEMC(n)) {
        fpPageUnlinkVis(page, n);
        fpPageUnlinkVis(page, end);
      }
    }
    n = next;
  }
}

VisObj* newNode(FPPage* page, int kind) { return fpVisAlloc(page->chain, kind); }

// A GRestore after `anchor`, or at the end of the list without one.
void addRestoreAfter(FPPage* page, VisObj* anchor) {
  if (VisObj* restore = newNode(page, kVisGRestore)) fpPageInsertVisAfter(page, anchor ? anchor : page->tail, restore);
}

bool savedBefore(const VisObj* node) {
  for (const VisObj* n = node; n && n->kind != kVisListHead; n = n->prev) {
    if (n->kind == kVisGSave) return true;
  }
  return false;
}

// Gives the clip a save level of its own that closes after it.
void balanceClip(FPPage* page, VisObj* clip) {
  VisObj* before = clip->prev ? clip->prev : &page->listHead;
  if (before->kind == kVisGSave) {
    if (!fpVisClipGroupEnd(clip)) addRestoreAfter(page, nullptr);
    return;
  }
  VisObj* save = newNode(page, kVisGSave);
  if (!save) return;
  fpPageInsertVisAfter(page, before, save);
  addRestoreAfter(page, savedBefore(before) ? fpVisClipGroupEnd(clip) : nullptr);
}

void balanceClips(FPPage* page) {
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (isClipping(n)) balanceClip(page, n);
  }
}

// Whether `clip` clips nothing of what follows it within its save level.
bool clipsNothing(const VisObj* clip) {
  const FPRect& box = clip->bbox;
  int depth = 1;
  for (const VisObj* n = clip->next; n; n = n->next) {
    if (n->kind == kVisGSave) ++depth;
    if (n->kind == kVisGRestore && --depth == 0) return true;
    if ((isClipOnly(n) || fpVisIsVisual(n)) && !fpRectWithin(&n->bbox, &box)) return false;
  }
  return true;
}

}  // namespace

void fpPageTidy(FPPage* page) {
  if (!page) return;
  removeWholePageClips(page);
  while (removeEmptySaves(page)) {
  }
  removeEmptyMarks(page);
  balanceClips(page);
}

int fpPageSetChangeIds(FPPage* page) {
  if (!page) return 0;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (n->tag.type != kObjDict || n->tag.v.dict->ownKey != 0) continue;
    FPObj* id = fpDictFindStored(n->tag.v.dict, "CI");
    if (id && id->type == kObjInt) n->changeId = static_cast<int16_t>(id->v.integer);
  }
  return 0;
}

void fpPageRemoveRedundantClips(FPPage* page) {
  if (!page) return;
  // Deciding the clips from the last to the first decides every nested clip
  // before the clip whose level holds it, without recursion.
  std::vector<VisObj*> clips;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (isRectClip(n)) clips.push_back(n);
  }
  for (auto clip = clips.rbegin(); clip != clips.rend(); ++clip) {
    if (clipsNothing(*clip)) fpPageUnlinkVis(page, *clip);
  }
}
