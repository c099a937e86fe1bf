/*
 * Reads the Link annotations of PDF pages into one list of link sources per page, held in
 * doc->hyperSrc. A single page or the whole document can be gathered; both go through
 * gatherPageLinks, where readSource picks a reader by the action's type and keep() adds the result
 * to the list. A link into the document also registers a page target for the anchor it needs. The
 * readers share one result code: 0 keeps the link, 1 drops it and anything else stops the
 * gathering. The lists own their sources and texts until they are freed here.
 */
#include "export/links/link_sources.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "analysis/layout/layout_doc.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/objects/dict_find.h"
#include "core/ravlin/ravlin.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map.h"
#include "doc/page/page.h"
#include "export/links/page_targets.h"

namespace {

// One gathering: the sources kept so far (every fifth is reported) and
// whether the user cancelled.
struct Gathering {
  // Runs on from page to page when the whole document is gathered.
  int32_t kept = 0;
  bool cancelled = false;
};

// The bytes come with a length, so the terminator is added here. An empty string skips the second
// memcpy, which must not get a null pointer even for no bytes.
char* copyText(const char* prefix, const uint8_t* bytes, uint32_t length, const char* tag) {
  const std::size_t head = std::strlen(prefix);
  auto* text = static_cast<char*>(trvMalloc(head + length + 1, tag));
  if (!text) return nullptr;
  std::memcpy(text, prefix, head);
  if (length) std::memcpy(text + head, bytes, length);
  text[head + length] = '\0';
  return text;
}

// source->target is left alone, being a page target that the anchor functions still use.
void freeSource(LinkSource* source) {
  std::free(source->text);
  std::free(source);
}

FPDict* actionOf(const FPObj* annotation) {
  return annotation->type == kObjDict ? fpDictFindDict(annotation->v.dict, "A") : nullptr;
}

// A link into the document: 0 kept, 1 dropped, else the error.
int readGoTo(TRVDoc* doc, const FPObj* annotation, LinkSource* source) {
  FPDestInfo dest{};
  if (fpAnnotGetDest(doc->pdf, annotation, &dest) != 0) {
    // A destination that does not exist costs only this link, so its error is cleared.
    if (trvGetError() == kErrNoSuchObject) trvClearError();
    return 1;
  }
  // Kept, but with no target, and linkSourceWritable refuses such a link: its content stays plain
  // text.
  if (dest.pageNumber < 0 || dest.pageNumber >= doc->pageCount) return 0;
  HyperDest* target = addPageTarget(doc, dest.pageNumber, &source->id, &dest.view, destTargetKind(&dest));
  // Must not return 0, which would count as kept, so without an error set it reports lack of
  // memory.
  if (!target) return trvGetError() ? trvGetError() : kErrOutOfMemory;
  source->page = dest.pageNumber;
  source->target = target;
  target->fitKind = dest.fitKind;
  target->pageDict = dest.pageDict;
  target->zoom = dest.zoom;
  return 0;
}

// A file link: the action's /F string, or that entry's own /F.
int readFileSpec(const FPObj* annotation, LinkSource* source) {
  FPDict* action = actionOf(annotation);
  FPObj* spec = action ? fpDictFind(action, "F") : nullptr;
  // Only one level is followed; a dictionary inside this one ends in the format error below.
  if (spec && spec->type == kObjDict) spec = fpDictFind(spec->v.dict, "F");
  // readUri drops a link that has no address, but here a missing key is an error, and
  // gatherPageLinks stops at it.
  if (!spec) return trvSetError(kErrMissingArguments, "Mising key in launch dictionary");
  if (spec->type != kObjString) return trvSetError(kErrUnexpectedFormat, "Don't understand File Link format");
  source->text = copyText("", spec->v.string->bytes, spec->v.string->length, "FileSpec");
  if (!source->text) return trvSetError(kErrOutOfMemory, "FileSpec");
  source->id = nextTargetId();
  return 0;
}

bool startsWith(const uint8_t* bytes, uint32_t length, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return length >= n && std::memcmp(bytes, prefix, n) == 0;
}

bool contains(const uint8_t* bytes, uint32_t length, const char* part) {
  const std::size_t n = std::strlen(part);
  // A part longer than the text never enters the loop.
  for (uint32_t i = 0; i + n <= length; ++i) {
    if (std::memcmp(bytes + i, part, n) == 0) return true;
  }
  return false;
}

// A scheme name and its colon lead the address ("javascript:", "file:"):
// such an address is kept as it is, never made an "http://" one.
bool hasScheme(const uint8_t* bytes, uint32_t length) {
  uint32_t i = 0;
  while (i < length && (std::isalnum(bytes[i]) || bytes[i] == '+' || bytes[i] == '-' || bytes[i] == '.')) ++i;
  // Needs two characters or more before the colon: "file:" stops at 4 and counts, a single letter
  // as in "C:" does not.
  return i >= 2 && i < length && bytes[i] == ':' && std::isalpha(bytes[0]);
}

// A web link: 0 kept, 1 dropped (no usable address), else the error.
int readUri(const FPObj* annotation, LinkSource* source) {
  FPDict* action = actionOf(annotation);
  const FPObj* uri = action ? fpDictFind(action, "URI", kObjString) : nullptr;
  if (!uri) return 1;
  const uint8_t* bytes = uri->v.string->bytes;
  const uint32_t length = uri->v.string->length;
  const bool whole = contains(bytes, length, "://") || startsWith(bytes, length, "mailto:") || hasScheme(bytes, length);
  source->text = copyText(whole ? "" : "http://", bytes, length, "HyperSrc");
  if (!source->text) return trvSetError(kErrOutOfMemory, "No memory for link source");
  source->id = nextTargetId();
  return 0;
}

// The source of one Link annotation: 0 kept, 1 dropped, else the error.
int readSource(TRVDoc* doc, const FPObj* annotation, LinkSource* source) {
  // A link whose place is unknown covers nothing.
  if (fpAnnotGetRect(annotation, &source->rect)) {
    trvClearError();
    return 1;
  }
  source->kind = linkKind(annotation);
  switch (source->kind) {
    case kLinkSourceGoTo:
      return readGoTo(doc, annotation, source);
    case kLinkSourceGoToR:
    case kLinkSourceLaunch:
      return readFileSpec(annotation, source);
    case kLinkSourceUri:
      return readUri(annotation, source);
    default:
      return 1;
  }
}

bool isLink(const FPObj* annotation) {
  if (!annotation || annotation->type != kObjDict) return false;
  const FPName* subtype = fpAnnotGetSubtype(annotation);
  return subtype && std::strcmp(subtype->text, "Link") == 0;
}

// Puts a kept source in front of the page's list and reports every fifth.
void keep(TRVDoc* doc, int32_t index, LinkSource* source, Gathering* gathering) {
  // Adding in front turns the order round: annotations A, B, C give the list C, B, A. From here on
  // the list owns the source.
  source->next = doc->hyperSrc[index];
  doc->hyperSrc[index] = source;
  // Tested before the count goes up, so the message comes at the first, sixth and eleventh link
  // and shows 0, 5 and 10. A nonzero answer means cancel, and this source is then already in the
  // list.
  if (gathering->kept % 5 == 0 &&
      trvProgressMessage(trvGetProgress(), 0, "Gathering hypertext links...%d", gathering->kept))
    gathering->cancelled = true;
  ++gathering->kept;
}

int gatherPageLinks(TRVDoc* doc, FPPage* page, int32_t index, Gathering* gathering) {
  const int32_t count = fpPageGetAnnotCount(page);
  // A cancel ends the loop without an error code, and the links kept so far stay.
  for (int32_t i = 0; i < count && !gathering->cancelled; ++i) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    if (!isLink(annotation)) continue;
    auto* source = static_cast<LinkSource*>(trvMalloc(sizeof(LinkSource), "HyperSrc"));
    if (!source) return trvSetError(kErrOutOfMemory, "No memory for link source");
    // The readers fill in only some members. The zeroes let freeSource take a half-read source and
    // leave target null where no page was found.
    std::memset(source, 0, sizeof(LinkSource));
    const int rc = readSource(doc, annotation, source);
    if (rc != 0) {
      freeSource(source);
      if (rc == 1) continue;
      return rc;
    }
    keep(doc, index, source, gathering);
  }
  return 0;
}

bool validIndex(const TRVDoc* doc, int32_t index) { return doc && doc->hyperSrc && index >= 0 && index < doc->pageCount; }

}  // namespace

int destTargetKind(const FPDestInfo* dest) {
  if (dest->fitKind == kDestFitRect) return kTargetRect;
  // A top of -1 counts as no height given, so such a destination falls through to the whole page.
  if (dest->fitKind == kDestFitXYZ && dest->view.top != -1) return kTargetVertical;
  return kTargetWholePage;
}

// The names are compared with case. A missing or different action type gives kLinkSourceOther,
// which readSource drops.
int linkKind(const FPObj* annotation) {
  const FPName* action = fpAnnotGetActionType(annotation);
  if (!action) return kLinkSourceOther;
  if (std::strcmp(action->text, "GoTo") == 0) return kLinkSourceGoTo;
  if (std::strcmp(action->text, "URI") == 0) return kLinkSourceUri;
  if (std::strcmp(action->text, "Launch") == 0) return kLinkSourceLaunch;
  if (std::strcmp(action->text, "GoToR") == 0) return kLinkSourceGoToR;
  return kLinkSourceOther;
}

// Does not look at the page's existing list, so gathering a page twice would list its links twice.
// trvDocGatherLinks skips pages that already have links.
int trvPageGatherLinks(TRVDoc* doc, FPPage* page, int32_t index) {
  if (!validIndex(doc, index) || !page) return trvSetError(kErrInvalidArgument, "No page to gather links of");
  Gathering gathering;
  return gatherPageLinks(doc, page, index, &gathering);
}

int trvDocGatherLinks(TRVDoc* doc) {
  if (!doc || !doc->hyperSrc) return trvSetError(kErrInvalidArgument, "No document to gather links of");
  if (doc->linksGathered) return 0;
  ProgBar* progress = trvGetProgress();
  trvProgressSetDone(progress, 0);
  // If this fails, linksGathered stays unset and a later call tries again. After it there is no
  // early return, so that fpPageMapFree is reached on each path.
  if (int rc = fpDocBuildPageMap(doc->pdf)) return rc;
  Gathering gathering;
  int rc = 0;
  for (int32_t index = 0; index < doc->pageCount && rc == 0 && !gathering.cancelled; ++index) {
    if (doc->hyperSrc[index]) continue;
    FPPage* page = fpDocGetPage(doc->pdf, index);
    if (!page) {
      // A page that cannot be loaded is passed over, and the others still get their links.
      trvClearError();
      continue;
    }
    rc = gatherPageLinks(doc, page, index, &gathering);
    fpPageRelease(page);
    // The page is released first, whatever the result. A cancel becomes an error only if rc holds
    // none yet.
    if (rc == 0 && trvProgressCheckCancel(progress)) rc = kErrUserCancel;
  }
  fpPageMapFree();
  // Set after an error or a cancel too: a later call returns 0 at once and the lists stay as they
  // are.
  doc->linksGathered = 1;
  return rc;
}

LinkSource* trvDocGetPageLinks(TRVDoc* doc, int32_t index) { return validIndex(doc, index) ? doc->hyperSrc[index] : nullptr; }

// doc->link.text may point to the text of one of these sources (setCurrentLink), so the current
// link must not be used after this.
void freePageLinks(TRVDoc* doc, int32_t index) {
  if (!validIndex(doc, index)) return;
  for (LinkSource* source = doc->hyperSrc[index]; source;) {
    LinkSource* next = source->next;
    freeSource(source);
    source = next;
  }
  // With the head cleared, a second call finds nothing to free.
  doc->hyperSrc[index] = nullptr;
}

void trvDocFreeLinks(TRVDoc* doc) {
  if (!doc || !doc->hyperSrc) return;
  // pageCount must still match the array's length. Once hyperSrc is null, validIndex fails and
  // later lookups return an empty list.
  for (int32_t index = 0; index < doc->pageCount; ++index) freePageLinks(doc, index);
  std::free(doc->hyperSrc);
  doc->hyperSrc = nullptr;
}
