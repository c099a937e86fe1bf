#pragma once
// The links of a page as the view follows them: where each leads (a page of
// this document, another PDF file, a web address, a file to launch), over
// which rectangle of the upright page, and what the status bar says of it.
// Targets come from the document: they are only read here; nothing is
// opened or run (shell/link_opener.h asks the user first).
#include <functional>
#include <string>
#include <vector>

#include "core/objects/document_record.h"
#include "doc/navigate/dest.h"
#include "doc/page/page_record.h"

enum LinkKind : int { kLinkGoTo = 2, kLinkGoToR = 3, kLinkUri = 4, kLinkLaunch = 5 };

// A link's action: its kind, its rectangle on the upright page and its
// target (the file or web address; empty for a go-to).
struct LinkAction {
  int kind = 0;
  FPRect rect{};
  std::string target;
};

struct PageLink {
  FPDestInfo dest{};  // kind kLinkGoTo: the page and view it leads to
  LinkAction action;
};

// The followable links of `page` in the order of its /Annots: go-to links
// whose destination is a page of the document, remote go-to, URI and launch
// links. Others (and entries that cannot be read) are passed over.
std::vector<PageLink> readPageLinks(FPDoc* doc, FPPage* page);

// A link's file as a path: an absolute one as it is, a relative one in the
// folder of the document at `documentPath`.
std::string linkFilePath(const std::string& target, const std::string& documentPath);

// True when `name` ends in ".pdf", in any case.
bool hasPdfExtension(const std::string& name);

// What the status bar shows while the pointer is over the link: "Jump to
// page N", "Open file F" (a PDF file that exists), "Cannot find the file F",
// "Open link F", "Open website U"; empty for a link without a target.
// Document text of any length is shortened in its middle for display.
std::string linkStatusText(const PageLink& link, const std::string& documentPath);

// `text` (UTF-8) cut to at most `limit` bytes by putting "..." in its
// middle, never inside a character.
std::string elideText(const std::string& text, std::size_t limit);
