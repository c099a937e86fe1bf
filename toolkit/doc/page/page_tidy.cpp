// The tidy passes over a parsed display list.
#include "doc/page/page_tidy.h"

#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/work_counter.h"
#include "core/objects/dict.h"
#include "core/geometry/rect.h"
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

// A shading painted by sh covers the box of the clip it is painted in, or
// without one the form's box or the page's.
bool shadingIn(const VisObj* node, const VisObj* clip) {
  return node->clipParent == clip && node->kind == kVisPath && fpVisPath(node)->paintCode == kPaintShading;
}

bool sameBox(const FPRect& a, const FPRect& b) {
  constexpr float kSame = 0.001f;
  return std::fabs(a.top - b.top) <= kSame && std::fabs(a.left - b.left) <= kSame &&
         std::fabs(a.bottom - b.bottom) <= kSame && std::fabs(a.right - b.right) <= kSame;
}

// Whether the shadings painted in a page-covering `clip` would cover the
// same box without it, when it gives its members `parent`: with no clip
// left, outside forms, where its box is the page's.
bool shadingsStay(const FPPage* page, const VisObj* clip, const VisObj* parent, int forms) {
  FPRect box = clip->bbox;
  fpRectNormalise(&box);
  return !parent && forms == 0 && sameBox(box, page->cropBox);
}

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

// Removes the clips that cover the whole visible page. The members of a
// removed clip's group take its own clip parent; one walk gives every
// member its parent, however many clips go.
void removeWholePageClips(FPPage* page) {
  std::unordered_map<const VisObj*, VisObj*> replaced;  // removed clip -> the parent its members take
  std::unordered_set<const VisObj*> bounding;           // clips bounding a shading
  uint64_t steps = 0;
  for (VisObj* n = page->listHead.next; n; n = n->next, ++steps)
    if (n->clipParent && shadingIn(n, n->clipParent)) bounding.insert(n->clipParent);
  int forms = 0;  // form levels open
  for (VisObj* n = page->listHead.next; n; ++steps) {
    VisObj* next = n->next;
    if (auto found = replaced.find(n->clipParent); found != replaced.end() && fpVisIsVisual(n))
      n->clipParent = found->second;
    forms += (n->kind == kVisFormStart) - (n->kind == kVisFormEnd);
    if (isRectClip(n) && coversCropBox(page, n)) {
      auto parent = replaced.find(n->clipParent);
      VisObj* taken = parent != replaced.end() ? parent->second : n->clipParent;
      if (!bounding.count(n) || shadingsStay(page, n, taken, forms)) {
        replaced[n] = taken;
        fpPageUnlinkVisOnly(page, n);
      }
    }
    n = next;
  }
  trvWorkAdd(steps);
}

// The node that closes each opening node of the list (GSave by GRestore, or
// marked content by EMC), found in one walk with a stack; an opening node
// that nothing closes has no entry.
template <typename Opens, typename Closes>
std::unordered_map<const VisObj*, VisObj*> matchLevels(FPPage* page, Opens opens, Closes closes) {
  std::unordered_map<const VisObj*, VisObj*> matches;
  std::vector<const VisObj*> open;
  uint64_t steps = 0;
  for (VisObj* n = page->listHead.next; n; n = n->next, ++steps) {
    if (opens(n)) {
      open.push_back(n);
    } else if (closes(n) && !open.empty()) {
      matches[open.back()] = n;
      open.pop_back();
    }
  }
  trvWorkAdd(steps);
  return matches;
}

VisObj* matchOf(const std::unordered_map<const VisObj*, VisObj*>& matches, const VisObj* node) {
  auto found = matches.find(node);
  return found == matches.end() ? nullptr : found->second;
}

bool isSave(const VisObj* node) { return node->kind == kVisGSave; }
bool isRestore(const VisObj* node) { return node->kind == kVisGRestore; }
bool opensMarks(const VisObj* node) { return node->kind == kVisBDC || node->kind == kVisBMC; }
bool closesMarks(const VisObj* node) { return node->kind == kVisEMC; }

// One pass over the save/restore pairs; true when it removed any. Removing
// a matched pair, or a save nothing closes, leaves every other save's match
// as it was, so the matches found before the pass serve the whole pass.
bool removeEmptySaves(FPPage* page) {
  const auto restores = matchLevels(page, isSave, isRestore);
  bool removed = false;
  uint64_t steps = 0;
  for (VisObj* n = page->listHead.next; n; ++steps) {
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
      VisObj* outerEnd = matchOf(restores, n);
      if (!outerEnd) {
        fpPageUnlinkVis(page, n);
        removed = true;
      } else if (VisObj* innerEnd = matchOf(restores, next); innerEnd && innerEnd->next == outerEnd) {
        fpPageUnlinkVis(page, next);
        fpPageUnlinkVis(page, innerEnd);
        removed = true;
        continue;  // n may be followed by another doubled save
      }
    }
    n = next;
  }
  trvWorkAdd(steps);
  return removed;
}

void removeEmptyMarks(FPPage* page) {
  const auto ends = matchLevels(page, opensMarks, closesMarks);
  uint64_t steps = 0;
  for (VisObj* n = page->listHead.next; n; ++steps) {
    VisObj* next = n->next;
    if (n->kind == kVisBDC && next && next->kind == kVisEMC) {
      VisObj* after = next->next;
      fpPageUnlinkVis(page, n);
      fpPageUnlinkVis(page, next);
      n = after;
      continue;
    }
    if (fpVisIsChangeSpan(n) && fpVisIsChangeSpan(next)) {
      if (VisObj* end = matchOf(ends, n)) {
        fpPageUnlinkVis(page, n);
        fpPageUnlinkVis(page, end);
      }
    }
    n = next;
  }
  trvWorkAdd(steps);
}

VisObj* newNode(FPPage* page, int kind) { return fpVisAlloc(page->chain, kind); }

// Gives every clipping path a save level of its own in one walk. The walk
// keeps the save levels open at the node it is at, each with the GRestore
// that closes it (null when none does), so a clip finds the end of its
// level without looking for it. GRestores that close no save end the
// outermost level one after another ("strays"). The restores the walk adds
// are placed where the level counting of the list puts them, and the levels
// are told of them.
class ClipBalancer {
 public:
  explicit ClipBalancer(FPPage* page) : page_(page), closes_(matchLevels(page, isSave, isRestore)) {
    int open = 0;
    for (VisObj* n = page->listHead.next; n; n = n->next) {
      if (isSave(n)) {
        ++open;
      } else if (isRestore(n)) {
        if (open == 0) strays_.push_back(n);
        open = open > 0 ? open - 1 : 0;
      }
    }
  }

  void run() {
    uint64_t steps = 0;
    for (VisObj* n = page_->listHead.next; n; n = n->next, ++steps) {
      if (isSave(n)) {
        levels_.push_back(matchOf(closes_, n));
        saved_ = true;
      } else if (isRestore(n)) {
        leave(n);
      } else if (isClipping(n)) {
        balance(n);
      }
    }
    trvWorkAdd(steps);
  }

 private:
  // The GRestore that ends the innermost level open here.
  VisObj* currentClose() const {
    if (!levels_.empty()) return levels_.back();
    return strays_.empty() ? nullptr : strays_.front();
  }

  void setCurrentClose(VisObj* restore) {
    if (!levels_.empty()) {
      levels_.back() = restore;
    } else if (strays_.empty()) {
      strays_.push_back(restore);
    } else {
      strays_.front() = restore;
    }
  }

  void leave(VisObj* restore) {
    if (!levels_.empty() && levels_.back() == restore) {
      levels_.pop_back();
    } else if (!strays_.empty() && strays_.front() == restore) {
      strays_.pop_front();
    }
  }

  VisObj* addRestoreAfter(VisObj* anchor) {
    VisObj* restore = newNode(page_, kVisGRestore);
    if (restore) fpPageInsertVisAfter(page_, anchor ? anchor : page_->tail, restore);
    return restore;
  }

  void balance(VisObj* clip) {
    VisObj* before = clip->prev ? clip->prev : &page_->listHead;
    if (before->kind == kVisGSave) {
      // The clip's level must close after it.
      if (!currentClose()) setCurrentClose(addRestoreAfter(nullptr));
      return;
    }
    VisObj* save = newNode(page_, kVisGSave);
    if (!save) return;
    fpPageInsertVisAfter(page_, before, save);
    VisObj* end = currentClose();
    const bool savedBefore = saved_;
    saved_ = true;
    if (savedBefore && end) {
      // The new level closes where the enclosing one did; the enclosing one
      // closes right after it.
      VisObj* restore = addRestoreAfter(end);
      if (restore) setCurrentClose(restore);
      levels_.push_back(end);
      return;
    }
    VisObj* restore = addRestoreAfter(nullptr);
    if (savedBefore || !end) {
      levels_.push_back(restore);
      return;
    }
    // The outermost level's next stray closes the new level; the restore
    // at the end of the list is the outermost level's last stray.
    levels_.push_back(end);
    strays_.pop_front();
    if (restore) strays_.push_back(restore);
  }

  FPPage* page_;
  std::unordered_map<const VisObj*, VisObj*> closes_;
  std::deque<VisObj*> strays_;
  std::vector<VisObj*> levels_;
  bool saved_ = false;  // a GSave comes before the node the walk is at
};

void balanceClips(FPPage* page) { ClipBalancer(page).run(); }

// Whether `clip` clips nothing of what follows it within its save level.
bool clipsNothing(const VisObj* clip) {
  const FPRect& box = clip->bbox;
  int depth = 1;
  for (const VisObj* n = clip->next; n; n = n->next) {
    if (n->kind == kVisGSave) ++depth;
    if (n->kind == kVisGRestore && --depth == 0) return true;
    if ((isClipOnly(n) || fpVisIsVisual(n)) && !fpRectWithin(&n->bbox, &box)) return false;
    if (shadingIn(n, clip)) return false;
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
