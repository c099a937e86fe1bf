#include "shell/page_links.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/navigate/page_map.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"

namespace {

// Status texts longer than this are shortened in their middle.
constexpr std::size_t kStatusTextLimit = 200;

// The action's target text, bytes as the file holds them.
std::string targetText(const FPObj* annotation) {
  uint32_t length = 0;
  const uint8_t* bytes = fpAnnotGetActionTarget(annotation, &length);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

int kindOf(const FPName* action) {
  if (std::strcmp(action->text, "GoTo") == 0) return kLinkGoTo;
  if (std::strcmp(action->text, "GoToR") == 0) return kLinkGoToR;
  if (std::strcmp(action->text, "URI") == 0) return kLinkUri;
  if (std::strcmp(action->text, "Launch") == 0) return kLinkLaunch;
  return 0;
}

// The link of `annotation`; false when it is none the view follows.
bool readLink(FPDoc* doc, FPPage* page, const FPObj* annotation, bool* mapped, PageLink* link) {
  const FPName* subtype = fpAnnotGetSubtype(annotation);
  if (!subtype || std::strcmp(subtype->text, "Link") != 0) return false;
  const FPName* action = fpAnnotGetActionType(annotation);
  if (!action) return false;
  link->action.kind = kindOf(action);
  if (link->action.kind == kLinkGoTo) {
    // Destinations name page dictionaries: the page map, made once a page
    // has such a link, turns them into pages.
    if (!*mapped && fpDocBuildPageMap(doc)) return false;
    *mapped = true;
    if (fpAnnotGetDest(doc, annotation, &link->dest) != 0 || link->dest.pageNumber == kPageNotFound) return false;
  } else if (link->action.kind != 0) {
    link->action.target = targetText(annotation);
    link->dest.source = kDestFromLink;
    link->dest.pageNumber = kPageNotFound;
  } else {
    return false;
  }
  FPRect rect{};
  fpAnnotGetRect(annotation, &rect);
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  quadSpaceRectToUpright(&space, &rect);
  link->action.rect = rect;
  return true;
}

bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<PageLink> readPageLinks(FPDoc* doc, FPPage* page) {
  std::vector<PageLink> links;
  if (!doc || !page) return links;
  bool mapped = false;
  const int32_t count = fpPageGetAnnotCount(page);
  for (int32_t i = 0; i < count; ++i) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    PageLink link;
    if (annotation && annotation->type == kObjDict && readLink(doc, page, annotation, &mapped, &link))
      links.push_back(link);
  }
  if (mapped) fpPageMapFree();
  // Entries passed over leave their errors behind; the links read are whole.
  trvClearError();
  return links;
}

std::string linkFilePath(const std::string& target, const std::string& documentPath) {
  const std::filesystem::path file = target;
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
  if (text.size() <= limit || limit < 5) return text;
  const auto isContinuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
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
      text = "Jump to page " + std::to_string(link.dest.pageNumber + 1);
      break;
    case kLinkGoToR:
    case kLinkLaunch:
      if (target.empty()) break;
      if (!hasPdfExtension(target)) {
        text = "Open link " + target;
      } else {
        text = (fileExists(linkFilePath(target, documentPath)) ? "Open file " : "Cannot find the file ") + target;
      }
      break;
    case kLinkUri:
      if (!target.empty()) text = "Open website " + target;
      break;
    default:
      break;
  }
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return elideText(text, kStatusTextLimit);
}
