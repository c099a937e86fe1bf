// The links and notes of a page as the view reads them, what the status bar
// says of each, and which addresses may ever be opened.
#include "shell/page_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "doc/navigate/page_map.h"
#include "doc/page/page.h"
#include "shell/link_opener.h"
#include "shell/page_notes.h"
#include "shell/sollex_doc.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"
#include "view/page_overlays.h"

namespace {

namespace fs = std::filesystem;

// Two pages: the first holds a blue note without an appearance; the second, turned a quarter, holds a go-to link to page 1,
// web, launch and remote links, a link with a JavaScript action, and a
// note whose appearance is a red square.
fs::path writeLinkedDocument(const fs::path& path) {
  return folvo::test::appPagesBuilder({"/MediaBox [0 0 200 100] /Annots [17 0 R]",
                                       "/MediaBox [0 0 200 100] /Rotate 90 /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R]"})
      .object(10, "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Dest [3 0 R /XYZ 20 80 2] >>")
      .object(11, "<< /Type /Annot /Subtype /Link /Rect [60 10 90 30] "
                  "/A << /S /URI /URI (https://example.org/a b) >> >>")
      .object(12, "<< /Type /Annot /Subtype /Link /Rect [100 10 120 30] /A << /S /Launch /F (notes.txt) >> >>")
      .object(13, "<< /Type /Annot /Subtype /Link /Rect [130 10 150 30] "
                  "/A << /S /GoToR /F << /Type /Filespec /F (other.PDF) >> /D [0 /Fit] >> >>")
      .object(14, "<< /Type /Annot /Subtype /Link /Rect [160 10 180 30] /A << /S /JavaScript /JS (app.alert(1)) >> >>")
      .object(15, "<< /Type /Annot /Subtype /Text /Rect [20 60 40 80] /Name /Comment /Contents (hello) "
                  "/C [1 1 0] /AP << /N 16 0 R >> >>")
      .object(17, "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Name /Key /C [0 0 1] >>")
      .stream(16, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "1 0 0 rg 0 0 20 20 re f")
      .write(path);
}

class PageLinks : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    file = writeLinkedDocument(dir / "linked.pdf");
    ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
    page = fpDocGetPage(doc->GetFPDoc(), 1);
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    fpPageRelease(page);
    AppDocumentTest::TearDown();
  }
  fs::path file;
  FPPage* page = nullptr;
};

TEST_F(PageLinks, ReadsTheLinksTheViewFollows) {
  const LinkSource* sources = nullptr;
  ASSERT_EQ(doc->GetPageLinkSources(page, 1, &sources), 0);
  // The sources are kept newest first; the view's regions follow the
  // /Annots order read back to front.
  std::vector<PageLink> links = pageLinksFromSources(sources, page);
  std::reverse(links.begin(), links.end());
  ASSERT_EQ(links.size(), 4u);  // the JavaScript link is no link to follow
  EXPECT_EQ(links[0].action.kind, kLinkGoTo);
  EXPECT_EQ(links[0].dest.pageNumber, 0);
  EXPECT_EQ(links[0].dest.fitKind, kDestFitXYZ);
  EXPECT_FLOAT_EQ(links[0].dest.zoom, 2);
  EXPECT_EQ(links[1].action.kind, kLinkUri);
  EXPECT_EQ(links[1].action.target, "https://example.org/a b");
  EXPECT_EQ(links[2].action.kind, kLinkLaunch);
  EXPECT_EQ(links[2].action.target, "notes.txt");
  EXPECT_EQ(links[3].action.kind, kLinkGoToR);
  EXPECT_EQ(links[3].action.target, "other.PDF");
  EXPECT_EQ(links[3].dest.pageNumber, kPageNotFound);
  // The page is turned a quarter: [10 10 50 30] lies upright as x 10..30
  // and y 150..190 on the 100 x 200 page.
  const FPRect r = links[0].action.rect;
  EXPECT_FLOAT_EQ(r.left, 10);
  EXPECT_FLOAT_EQ(r.right, 30);
  EXPECT_FLOAT_EQ(r.bottom, 150);
  EXPECT_FLOAT_EQ(r.top, 190);
}

TEST_F(PageLinks, NotesComeWithTheirIconBitmaps) {
  const AnnotListPtr notes = readPageNotes(page);
  ASSERT_NE(notes, nullptr);
  const std::vector<NoteIconOverlay> icons = noteIconOverlays(notes.get());
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].width, 20);
  EXPECT_EQ(icons[0].height, 20);
  // Drawn red and opaque all over (the square fills the icon).
  const uint8_t* middle = icons[0].bitmap + (10 * 20 + 10) * 4;
  EXPECT_EQ(middle[0], 255);
  EXPECT_EQ(middle[1], 0);
  EXPECT_EQ(middle[3], 0);
}

// A note without an appearance shows the icon of its name in its colour.
TEST_F(PageLinks, NotesWithoutAppearanceTakeTheIconOfTheirName) {
  FPPage* first = fpDocGetPage(doc->GetFPDoc(), 0);
  ASSERT_NE(first, nullptr);
  const AnnotListPtr bare = readPageNotes(first);
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(noteIconOverlays(bare.get()).empty());
  const AnnotListPtr notes = readPageNotes(first, (folvo::test::sourceDir() / "data" / "icons").string());
  fpPageRelease(first);
  ASSERT_NE(notes, nullptr);
  const std::vector<NoteIconOverlay> icons = noteIconOverlays(notes.get());
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_GT(icons[0].width, 10);
  EXPECT_GT(icons[0].height, 10);
  EXPECT_FLOAT_EQ(icons[0].left, 10);
  EXPECT_FLOAT_EQ(icons[0].top, 30);
  int blue = 0, yellow = 0;
  for (int i = 0; i < icons[0].width * icons[0].height; ++i) {
    const uint8_t* p = icons[0].bitmap + i * 4;
    if (p[3] != 0) continue;
    if (p[0] < 64 && p[1] < 64 && p[2] > 192) ++blue;
    if (p[0] > 192 && p[1] > 192 && p[2] < 64) ++yellow;
  }
  EXPECT_GT(blue, 20);
  EXPECT_EQ(yellow, 0);
}

TEST_F(PageLinks, StatusTexts) {
  folvo::test::writeFile(dir / "report.PDF", "%PDF-1.4");
  struct Case {
    int kind;
    const char* target;
    std::string text;
  };
  const Case cases[] = {
      {kLinkGoTo, "", "Jump to page 4"},
      {kLinkLaunch, "report.PDF", "Open file report.PDF"},
      {kLinkGoToR, "missing.pdf", "Cannot find the file missing.pdf"},
      {kLinkLaunch, "notes.txt", "Open link notes.txt"},
      {kLinkUri, "http://example.org/", "Open website http://example.org/"},
      {kLinkUri, "", ""},
      {kLinkLaunch, "", ""},
      {kLinkGoToR, "a\tb.txt", "Open link a b.txt"},  // control characters shown as blanks
  };
  for (const Case& c : cases) {
    PageLink link;
    link.action.kind = c.kind;
    link.action.target = c.target;
    link.dest.pageNumber = 3;
    EXPECT_EQ(linkStatusText(link, file.string()), c.text) << c.target;
  }
  // A web address of any length is shortened in its middle.
  PageLink longLink;
  longLink.action.kind = kLinkUri;
  longLink.action.target = "https://example.org/" + std::string(5000, 'x') + "/end";
  const std::string text = linkStatusText(longLink, file.string());
  EXPECT_LE(text.size(), 200u);
  EXPECT_EQ(text.rfind("Open website https://example.org/x", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 4), "/end");
}

TEST(LinkTexts, ElidingNeverCutsACharacter) {
  EXPECT_EQ(elideText("short", 20), "short");
  const std::string euros = "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";  // six euro signs
  const std::string cut = elideText(euros, 10);
  EXPECT_LE(cut.size(), 10u);
  EXPECT_EQ(cut, "\xE2\x82\xAC...\xE2\x82\xAC");
}

TEST(LinkTexts, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* uri;
    bool opens;
  };
  const Case cases[] = {
      {"http://example.org/", true},  {"HTTPS://example.org/x?y=1", true}, {"mailto:a@example.org", true},
      {"file:///etc/passwd", false},  {"javascript:alert(1)", false},     {"https://", false},
      {"http://a b/", false},         {"ftp://example.org/", false},      {"", false},
      {"/usr/bin/xterm", false},      {"http://x/\n-e", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isOpenableUri(c.uri), c.opens) << c.uri;
}

TEST(LinkTexts, FilesLieBesideTheDocument) {
  EXPECT_EQ(linkFilePath("notes.txt", "/data/docs/a.pdf"), "/data/docs/notes.txt");
  EXPECT_EQ(linkFilePath("sub/b.pdf", "/data/docs/a.pdf"), "/data/docs/sub/b.pdf");
  EXPECT_EQ(linkFilePath("/tmp/c.pdf", "/data/docs/a.pdf"), "/tmp/c.pdf");
  EXPECT_TRUE(hasPdfExtension("x.PdF"));
  EXPECT_FALSE(hasPdfExtension("pdf"));
  EXPECT_FALSE(hasPdfExtension("x.pdfs"));
}

}  // namespace

// A file link without a file ends the document's gathering at its page; the
// pages after it are gathered alone when shown, so their links still work.
class PageLinksAfterABadLink : public folvo::test::AppDocumentTest {};

TEST_F(PageLinksAfterABadLink, LaterPagesAreGatheredAlone) {
  const fs::path file =
      folvo::test::appPagesBuilder({"/MediaBox [0 0 200 100] /Annots [10 0 R]", "/MediaBox [0 0 200 100] /Annots [11 0 R]"})
          .object(10, "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /A << /S /Launch /Win << /F (a.exe) >> >> >>")
          .object(11, "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /A << /S /URI /URI (example.org) >> >>")
          .write(dir / "bad.pdf");
  ASSERT_NO_FATAL_FAILURE(OpenDocument(file));
  FPPage* first = fpDocGetPage(doc->GetFPDoc(), 0);
  FPPage* second = fpDocGetPage(doc->GetFPDoc(), 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const LinkSource* sources = nullptr;
  EXPECT_EQ(doc->GetPageLinkSources(first, 0, &sources), kErrMissingArguments);
  EXPECT_EQ(sources, nullptr);
  ASSERT_EQ(doc->GetPageLinkSources(second, 1, &sources), 0);
  const std::vector<PageLink> links = pageLinksFromSources(sources, second);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].action.target, "http://example.org");
  fpPageRelease(first);
  fpPageRelease(second);
}

namespace {

// The name of page `index`'s destination: zero-padded, so that the names'
// byte order is the pages' order.
std::string pageDestName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "p%05d", index);
  return name;
}

// `count` pages, each with a link to the next page by a named destination,
// one through a GoTo action by name and one to a web address; the names
// stand in a name tree of leaves of eight under one root.
fs::path writeNamedLinkPages(const fs::path& path, int count) {
  constexpr int kLeafSize = 8;
  const int annots = 3 + count, leaves = annots + 3 * count;
  const int leafCount = (count + kLeafSize - 1) / kLeafSize, root = leaves + leafCount;
  std::vector<std::string> pages;
  for (int i = 0; i < count; ++i) {
    const int first = annots + 3 * i;
    pages.push_back("/MediaBox [0 0 200 100] /Annots [" + std::to_string(first) + " 0 R " + std::to_string(first + 1) +
                    " 0 R " + std::to_string(first + 2) + " 0 R]");
  }
  folvo::test::PdfBuilder builder = folvo::test::appPagesBuilder(pages, "/Names << /Dests " + std::to_string(root) + " 0 R >>");
  std::string kids;
  for (int i = 0; i < count; ++i) {
    const std::string next = pageDestName((i + 1) % count);
    builder.object(annots + 3 * i, "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Dest (" + next + ") >>")
        .object(annots + 3 * i + 1,
                "<< /Type /Annot /Subtype /Link /Rect [60 10 90 30] /A << /S /GoTo /D (" + next + ") >> >>")
        .object(annots + 3 * i + 2,
                "<< /Type /Annot /Subtype /Link /Rect [100 10 130 30] /A << /S /URI /URI (https://example.org/) >> >>");
  }
  for (int leaf = 0; leaf < leafCount; ++leaf) {
    const int first = leaf * kLeafSize, last = std::min(count, first + kLeafSize) - 1;
    std::string names;
    for (int i = first; i <= last; ++i) names += "(" + pageDestName(i) + ") [" + std::to_string(3 + i) + " 0 R /Fit] ";
    builder.object(leaves + leaf, "<< /Limits [(" + pageDestName(first) + ") (" + pageDestName(last) + ")] /Names [" +
                                      names + "] >>");
    kids += std::to_string(leaves + leaf) + " 0 R ";
  }
  builder.object(root, "<< /Kids [" + kids + "] >>");
  return builder.write(path);
}

}  // namespace

// The view's links of one page cost the same however long the document: the
// page shown is gathered alone, and its named destinations are searched in
// the name tree, never by a walk of every page or every name. Work counted
// (annotations examined, name-tree nodes and leaf entries visited) for the
// first page of 40 and of 160 pages; the larger tree may take a few more
// steps of its search.
class PageLinksGrowth : public folvo::test::AppDocumentTest {
 protected:
  uint64_t firstPageWork(int pages) {
    const fs::path file = writeNamedLinkPages(dir / ("named-" + std::to_string(pages) + ".pdf"), pages);
    OpenDocument(file);
    FPPage* page = fpDocGetPage(doc->GetFPDoc(), 0);
    EXPECT_NE(page, nullptr);
    if (!page) return 0;
    const LinkSource* sources = nullptr;
    const uint64_t before = trvWorkDone();
    EXPECT_EQ(doc->GetPageLinkSources(page, 0, &sources), 0) << trvGetErrorMsg();
    const uint64_t work = trvWorkDone() - before;
    const std::vector<PageLink> links = pageLinksFromSources(sources, page);
    EXPECT_EQ(links.size(), 3u);
    for (const PageLink& link : links) {
      if (link.action.kind == kLinkGoTo) {
        EXPECT_EQ(link.dest.pageNumber, 1);
      }
    }
    // Shown again, the page is not gathered again.
    const uint64_t again = trvWorkDone();
    EXPECT_EQ(doc->GetPageLinkSources(page, 0, &sources), 0);
    EXPECT_EQ(trvWorkDone(), again);
    EXPECT_EQ(pageLinksFromSources(sources, page).size(), 3u);
    fpPageRelease(page);
    return work;
  }
};

TEST_F(PageLinksGrowth, OnePagesLinksCostTheSameInALongerDocument) {
  const uint64_t small = firstPageWork(40), large = firstPageWork(160);
  EXPECT_GT(small, 0u);
  EXPECT_LE(large, small + 8) << "work at 40 pages: " << small << ", at 160: " << large;
}
