/*
 * Decides which links and anchors belong to a rectangle being written and sets the document's link
 * state for the style's link texts. Link sources are matched by area in upright space, and the
 * first one in the page's list that fits and may be written wins. Anchors are chosen by position,
 * marked as written and set in doc->link before their text is written. The anchor functions share
 * that mark, so writeRemainingPageTargets picks up just what the others left over.
 */
#include "export/links/link_rects.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "export/links/link_sources.h"
#include "export/links/page_targets.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

// Shares that the common part must exceed, not merely reach.
constexpr float kRunWidthShare = 0.9f;
constexpr float kLinkWidthShare = 0.8f;
constexpr float kHeightShare = 0.7f;
constexpr float kCrossingHeightShare = 0.75f;

FPRect uprightOf(const TRVPage* page, const FPRect& rect) {
  FPRect r = rect;
  quadSpaceRectToUpright(page->quadSpace, &r);
  fpRectNormalise(&r);
  return r;
}

bool covers(const FPRect& source, const FPRect& rect) {
  FPRect common;
  if (!fpRectIntersect(&common, &source, &rect)) return false;
  const float width = common.right - common.left;
  // The second test lets a short link count inside a long rectangle: a source 50 wide in a
  // rectangle 100 wide misses the 90 needed, but passes 40, its own share.
  const bool wide = width > kRunWidthShare * (rect.right - rect.left) || width > kLinkWidthShare * (source.right - source.left);
  return wide && common.top - common.bottom > kHeightShare * (rect.top - rect.bottom);
}

// Covers most of the rectangle's height but only part of its width: a
// word runs into or out of the link.
bool crosses(const FPRect& source, const FPRect& rect) {
  FPRect common;
  if (!fpRectIntersect(&common, &source, &rect)) return false;
  const bool tall = common.top - common.bottom > kCrossingHeightShare * (rect.top - rect.bottom);
  // A source from 40 to 200 crosses a rectangle from 0 to 100, because it starts inside it.
  return tall && (source.left > rect.left || source.right < rect.right);
}

bool startsWithNoCase(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

// A web address of the schemes a reader may follow.
bool webAddress(const char* text) {
  // The last test wants something after the colon: a bare "mailto:" is refused.
  return (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://") || startsWithNoCase(text, "mailto:")) &&
         text[std::strcspn(text, ":") + 1];
}

// A file named relative to where the export is read: no scheme, no root,
// no drive.
bool relativeFile(const char* text) {
  if (!*text || *text == '/' || *text == '\\') return false;
  // Only a colon in the first path segment marks a scheme or drive, so "C:x" is refused while
  // "a/b:c" passes.
  const std::size_t name = std::strcspn(text, "/\\?#");
  return std::memchr(text, ':', name) == nullptr;
}

bool printable(const char* text) {
  // Read as unsigned, so bytes from 0x80 up pass; as signed chars they would be negative and fall
  // below 0x20.
  for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at)
    if (*at < 0x20 || *at == 0x7F) return false;
  return true;
}

FPRect targetRect(const TRVPage* page, const HyperDest* target) { return uprightOf(page, target->rect); }

// A target marked here is passed over by later searches, which is what ends the loop in
// writeAnchorsBefore.
void chooseTarget(TRVDoc* doc, HyperDest* target) {
  target->written = 1;
  doc->link.destPage = target->page;
  doc->link.destId = target->id;
}

// Writes the link-target text around nothing: an empty anchor.
int writeEmptyAnchor(TRVDoc* doc, TRVStyle* style) {
  int rc = writeLinkText(doc, style, kLinkTarget, 1);
  if (rc == 0) rc = writeLinkText(doc, style, kLinkTarget, 0);
  // Cleared after a failed write too, so that the anchor does not stay pending.
  doc->link.destId = -1;
  return rc;
}

// The source's area in upright space, mapped once.
const FPRect& uprightArea(const TRVPage* page, LinkSource* source) {
  // Kept in the source, since many rectangles are tested against it; a later change of the page's
  // quadSpace would not reach it.
  if (!source->uprightSet) {
    source->upright = uprightOf(page, source->rect);
    source->uprightSet = 1;
  }
  return source->upright;
}

bool inRange(const TRVDoc* doc, int32_t page) {
  // A negative lastPage means no limit; otherwise both ends belong to the range.
  return doc->link.lastPage < 0 || (page >= doc->link.firstPage && page <= doc->link.lastPage);
}

}  // namespace

bool linkSourceWritable(const TRVDoc* doc, const LinkSource* source) {
  switch (source->kind) {
    // A link to a page outside the document is gathered without a target and is refused here.
    case kLinkSourceGoTo: return source->target && inRange(doc, source->page);
    case kLinkSourceUri: return source->text && printable(source->text) && webAddress(source->text);
    case kLinkSourceGoToR:
    case kLinkSourceLaunch: return source->text && printable(source->text) && relativeFile(source->text);
    default: return false;
  }
}

int linkTextKind(const LinkSource* source) {
  switch (source->kind) {
    case kLinkSourceUri: return kLinkWeb;
    case kLinkSourceGoToR:
    case kLinkSourceLaunch: return kLinkFile;
    default: return kLinkInternal;
  }
}

void setCurrentLink(TRVDoc* doc, const LinkSource* source) {
  doc->link.targetPage = source->page;
  doc->link.targetId = source->id;
  // Borrowed, not copied: the text goes when the page's links are freed.
  doc->link.text = source->text;
}

// The link is set even when the page is out of range; only the result tells the caller.
bool setCurrentTarget(TRVDoc* doc, int32_t page, int32_t id) {
  doc->link.targetPage = page;
  doc->link.targetId = id;
  doc->link.text = nullptr;
  return inRange(doc, page);
}

LinkSource* findHyperSrcForRect(TRVPage* page, const FPRect* rect) {
  // New sources are put at the front of the list, so where links overlap, the one gathered last is
  // found first.
  for (LinkSource* source = trvDocGetPageLinks(page->doc, page->index); source; source = source->next)
    if (covers(uprightArea(page, source), *rect) && linkSourceWritable(page->doc, source)) return source;
  return nullptr;
}

int findHyperSrcCrossingRect(TRVPage* page, const FPRect* rect, FPRect* area) {
  for (LinkSource* source = trvDocGetPageLinks(page->doc, page->index); source; source = source->next) {
    const FPRect& upright = uprightArea(page, source);
    if (!crosses(upright, *rect) || !linkSourceWritable(page->doc, source)) continue;
    *area = upright;
    return 1;
  }
  return 0;
}

const SectionEntry* pageTargetForRect(TRVPage* page, TRVStyle* style, const FPRect* rect) {
  TRVDoc* doc = page->doc;
  doc->link.destId = -1;
  HyperDest* chosen = nullptr;
  bool rectangle = false;
  // Starting from the distance to the page's top leaves vertical targets above the page box to
  // writePendingPageTarget. With the page top at 800 and the rectangle's at 500, targets at 700
  // and 520 bring it from 300 to 200 and then 20.
  float nearest = page->pageBox.top - rect->top;
  for (HyperDest* target = trvDocGetPageTargets(doc, page->index); target; target = target->next) {
    if (target->written) continue;
    if (target->targetKind == kTargetWholePage) {
      chosen = target;
      break;
    }
    const FPRect r = targetRect(page, target);
    if (target->targetKind == kTargetRect) {
      if (fpRectOverlap(&r, rect)) {
        // The search goes on: a later whole-page target still wins, and of several overlapping
        // rectangles the last one does. Vertical targets no longer count.
        chosen = target;
        rectangle = true;
      }
    } else if (!rectangle && target->rect.top == 0 && rect->top >= 0) {
      chosen = target;
      break;
    } else if (!rectangle && r.top > rect->top && r.top - rect->top <= nearest) {
      nearest = r.top - rect->top;
      chosen = target;
    }
  }
  if (!chosen) return nullptr;
  chooseTarget(doc, chosen);
  return &style->links[kLinkTarget];
}

int writeAnchorsBefore(TRVPage* page, TRVStyle* style, const FPRect* rect) {
  if (!rect) return writePendingPageTarget(page, style);
  // Each pass marks one target as written, so the loop ends once none fits.
  while (pageTargetForRect(page, style, rect))
    if (int rc = writeEmptyAnchor(page->doc, style)) return rc;
  return 0;
}

int writePendingPageTarget(TRVPage* page, TRVStyle* style) {
  for (HyperDest* target = trvDocGetPageTargets(page->doc, page->index); target; target = target->next) {
    if (target->written || target->targetKind == kTargetRect) continue;
    // A vertical target within the page box waits for the content below it.
    if (target->targetKind == kTargetVertical && targetRect(page, target).top <= page->pageBox.top) continue;
    chooseTarget(page->doc, target);
    // Returns after the first one, so a call writes at most one anchor.
    return writeEmptyAnchor(page->doc, style);
  }
  return 0;
}

// Belongs after the page's content, since it takes each unwritten target wherever it lies.
int writeRemainingPageTargets(TRVPage* page, TRVStyle* style) {
  for (HyperDest* target = trvDocGetPageTargets(page->doc, page->index); target; target = target->next) {
    if (target->written) continue;
    chooseTarget(page->doc, target);
    if (int rc = writeEmptyAnchor(page->doc, style)) return rc;
  }
  return 0;
}

const char16_t* linkTextForRect(TRVPage* page, TRVStyle* style, const FPRect* rect, int* rc) {
  *rc = 0;
  const LinkSource* source = findHyperSrcForRect(page, rect);
  if (!source) return nullptr;
  setCurrentLink(page->doc, source);
  const int kind = linkTextKind(source);
  *rc = writeLinkText(page->doc, style, kind, 1);
  const char16_t* close = style->links[kind].close;
  // Empty text and not null, because null tells the caller that no link covers the rectangle. The
  // open text may still have failed, so rc needs checking as well.
  return close ? close : u"";
}
