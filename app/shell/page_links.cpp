/*
 * Turns the toolkit's link sources for a page into self-contained records and words them for the
 * status bar. The view first obtains the sources, gathering them when the page has not been read,
 * then converts them; each record holds its own copy of the target text and rectangle. File
 * targets are resolved against the document's folder only to test whether they exist, while the
 * text shown keeps the target as written.
 */
#include "shell/page_links.h"

#include <filesystem>
#include <system_error>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/navigate/page_map.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "export/links/page_targets.h"

namespace {

// Status texts longer than this are shortened in their middle.
constexpr std::size_t kStatusTextLimit = 200;

// The page and view a go-to source's page target marks.
FPDestInfo destOf(const LinkSource* source) {
  FPDestInfo dest{};
  dest.source = kDestFromLink;
  dest.fitKind = source->target->fitKind;
  dest.pageNumber = source->page;
  dest.pageDict = source->target->pageDict;
  dest.view = source->target->rect;
  dest.zoom = source->target->zoom;
  return dest;
}

bool fileExists(const std::string& path) {
  // The error code overload reports an unreadable path as not a file instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<PageLink> pageLinksFromSources(const LinkSource* sources, FPPage* page) {
  std::vector<PageLink> links;
  if (!page) return links;
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  for (const LinkSource* source = sources; source; source = source->next) {
    PageLink link;
    link.action.kind = source->kind;
    if (source->kind == kLinkGoTo) {
      // A link whose destination lies outside the document leads nowhere.
      if (!source->target) continue;
      link.dest = destOf(source);
    } else if (source->kind == kLinkGoToR || source->kind == kLinkUri || source->kind == kLinkLaunch) {
      if (!source->text || !*source->text) continue;
      link.action.target = source->text;
      link.dest.source = kDestFromLink;
      // The destination lies in no page of this document, so the number is marked as not found
      // rather than left at 0, which would mean the first page.
      link.dest.pageNumber = kPageNotFound;
    } else {
      continue;
    }
    link.action.rect = source->rect;
    // The record's copy is turned, not the source's rectangle, so converting the same sources
    // again does not turn them twice.
    quadSpaceRectToUpright(&space, &link.action.rect);
    links.push_back(link);
  }
  return links;
}

int viewLinkSources(TRVDoc* layout, FPPage* page, int index, const LinkSource** sources) {
  *sources = nullptr;
  if (!layout || !page) return 0;
  // A failed gathering does not stop the call: the list is still fetched below and the error is
  // returned beside it.
  const int rc = trvDocPageLinksRead(layout, index) ? 0 : regatherPageLinks(layout, page, index);
  *sources = trvDocGetPageLinks(layout, index);
  return rc;
}

int regatherPageLinks(TRVDoc* layout, FPPage* page, int index) {
  if (!layout || !page) return 0;
  // The page map is built before the old links are dropped, so a failure here leaves them in
  // place.
  if (int rc = fpDocBuildPageMap(trvDocGetFPDoc(layout))) return rc;
  freePageLinks(layout, index);
  const int rc = trvPageGatherLinks(layout, page, index);
  // The map is freed whether or not the gathering succeeded.
  fpPageMapFree();
  return rc;
}

std::string linkFilePath(const std::string& target, const std::string& documentPath) {
  const std::filesystem::path file = target;
  // Without a document path there is no folder to resolve against, so a relative target comes back
  // unchanged.
  if (file.is_absolute() || documentPath.empty()) return target;
  return (std::filesystem::path(documentPath).parent_path() / file).string();
}

bool hasPdfExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".pdf";
}

std::string elideText(const std::string& text, std::size_t limit) {
  // Below 5 bytes there is no room for the dots and a byte on each side, so the text is returned
  // whole.
  if (text.size() <= limit || limit < 5) return text;
  const auto isContinuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
  // With a limit of 200, 197 bytes remain beside the dots: 98 at the head and 99 at the tail. A
  // text of 300 bytes thus resumes at byte 201. The steps below only move the cuts outwards past
  // UTF-8 continuation bytes, so the result can get shorter but not longer.
  std::size_t head = (limit - 3) / 2;
  std::size_t tail = text.size() - (limit - 3 - head);
  while (head > 0 && isContinuation(head)) --head;
  while (tail < text.size() && isContinuation(tail)) ++tail;
  return text.substr(0, head) + "..." + text.substr(tail);
}

std::string linkStatusText(const PageLink& link, const std::string& documentPath) {
  const std::string& target = link.action.target;
  std::string text;
  switch (link.action.kind) {
    case kLinkGoTo:
      // Page numbers are held from 0 and shown from 1.
      text = "Jump to page " + std::to_string(link.dest.pageNumber + 1);
      break;
    case kLinkGoToR:
    case kLinkLaunch:
      if (target.empty()) break;
      if (!hasPdfExtension(target)) {
        text = "Open link " + target;
      } else {
        // This looks at the disk on each call, so the wording follows the file appearing or
        // vanishing.
        text = (fileExists(linkFilePath(target, documentPath)) ? "Open file " : "Cannot find the file ") + target;
      }
      break;
    case kLinkUri:
      if (!target.empty()) text = "Open website " + target;
      break;
    default:
      break;
  }
  // Control characters become blanks so that a target with line breaks stays on one line.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return elideText(text, kStatusTextLimit);
}
