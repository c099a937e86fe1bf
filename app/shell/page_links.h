#pragma once
// The links of a page as the view follows them: where each leads (a page of
// this document, another PDF file, a web address, a file to launch), over
// which rectangle of the upright page, and what the status bar says of it.
// The links come from the link sources the toolkit gathered for the page
// (export/links/link_sources.h): they are only read here; nothing is
// opened or run (shell/link_opener.h asks the user first).
#include <functional>
#include <string>
#include <vector>

#include "doc/navigate/dest.h"
#include "doc/page/page_record.h"
#include "export/links/link_sources.h"

enum LinkKind : int {
  kLinkGoTo = kLinkSourceGoTo,
  kLinkGoToR = kLinkSourceGoToR,
  kLinkUri = kLinkSourceUri,
  kLinkLaunch = kLinkSourceLaunch,
};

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

// The followable links among the link sources `sources` of `page`, in list
// order: go-to links whose destination is a page of the document, remote
// go-to, URI and launch links with a target. Rectangles are turned upright
// by the page's rotation.
std::vector<PageLink> pageLinksFromSources(const LinkSource* sources, FPPage* page);

// The link sources of page `page` (index `index`) of `layout` into
// `*sources`: a page not read whole yet is gathered alone, the other pages
// left for when they are shown (or for the document's gathering). 0 or the
// gathering's error; `*sources` holds what was had.
int viewLinkSources(TRVDoc* layout, FPPage* page, int index, const LinkSource** sources);
// Gathers page `index` again after its links changed: 0 or the error.
int regatherPageLinks(TRVDoc* layout, FPPage* page, int index);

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
