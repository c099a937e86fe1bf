// Splitting a joined run where a rectangle starts or ends, so that content
// analysis can take the glyphs inside it as fragments of their own.
#include <algorithm>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/char_string_ops.h"
#include "doc/content/text_node.h"
#include "edit/text/text_runs.h"

namespace {

// A fragment's own glyphs: the head's string holds the whole run, its own
// glyphs first.
int32_t ownCount(const VisObj* fragment, const VisObj* head) {
  const VisText* text = fpVisText(fragment);
  const int32_t all = text->glyphs ? text->glyphs->count : 0;
  if (fragment != head || !text->continuation) return all;
  return std::min<int32_t>(all, fpVisText(text->continuation)->runOffset);
}

// The first glyph whose midpoint (halfway along, at its end's height) lies
// in the rectangle; -1 when none does.
int32_t glyphInRect(const FPCharString* glyphs, int32_t count, const FPRect* rect) {
  for (int32_t i = 0; i < count; ++i) {
    const FPCharEntry& e = glyphs->entries[i];
    const FPPoint mid = {(e.x0 + e.x1) / 2, e.y1};
    if (fpRectHasPoint(rect, &mid)) return i;
  }
  return -1;
}

// The glyphs of `fragment` from `at` on become a new fragment after it.
int splitFragment(FPPage* page, VisObj* head, VisObj* fragment, int32_t at, int32_t own) {
  VisText* text = fpVisText(fragment);
  auto* tail = static_cast<VisText*>(trvChainAllocCopy(page->chain, fragment, fpVisNodeSize(kVisText)));
  FPCharString* glyphs = tail ? fpCharStringAlloc(page->chain, own - at) : nullptr;
  if (!glyphs) return trvGetError();
  fpCharStringCopyEntries(glyphs->entries, text->glyphs->entries + at, own - at);
  tail->glyphs = glyphs;
  tail->obj.next = tail->obj.prev = nullptr;
  tail->runOffset = static_cast<uint16_t>(text->runOffset + at);
  tail->continuation = text->continuation;
  text->continuation = &tail->obj;
  // The head's string, quad and box stand for the whole run: only its own
  // glyphs are placed, and the run's values come back afterwards.
  const int32_t all = text->glyphs->count;
  const FPQuad quad = fragment->quad;
  const FPRect box = fragment->bbox;
  text->glyphs->count = at;
  placeNodePair(fragment, &tail->obj);
  text->runQuad = fragment->quad;
  if (fragment == head) {
    text->glyphs->count = all;
    fragment->quad = quad;
    fragment->bbox = box;
  }
  return 0;
}

}  // namespace

int fpTextSplitRunAtPoint(FPPage* page, VisObj* head, const FPRect* rect) {
  for (VisObj* f = head; f; f = fpVisText(f)->continuation) {
    const int32_t own = ownCount(f, head);
    if (own <= 1) return 0;
    const int32_t at = glyphInRect(fpVisText(f)->glyphs, own, rect);
    if (at < 0) continue;
    return at > 0 ? splitFragment(page, head, f, at, own) : 0;
  }
  return 0;
}

int fpTextSplitRunAtRect(FPPage* page, VisObj* head, const FPRect* rect) {
  if (int rc = fpTextSplitRunAtPoint(page, head, rect)) return rc;
  const FPRect after = {rect->top, rect->right, rect->bottom, std::max(rect->right, head->bbox.right)};
  return fpTextSplitRunAtPoint(page, head, &after);
}
