// The link sources of a document's pages: what each Link annotation gives,
// the page targets of links into the document, and every Link of real
// files gathered on its page with its rectangle, as qpdf lists them.
#include "export/links/link_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "doc/navigate/page_map.h"
#include "doc/annots/page_annots.h"
#include "doc/page/page.h"
#include "export/links/page_targets.h"
#include "find/find_fixture.h"
#include "support/page_oracle.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Three pages; the first holds the links `annots` (objects 20 on), the
// others none.
std::string linkedPages(const std::vector<std::string>& annots) {
  PdfBuilder builder;
  std::string refs;
  for (std::size_t i = 0; i < annots.size(); ++i) {
    builder.object(20 + static_cast<int>(i), annots[i]);
    refs += std::to_string(20 + i) + " 0 R ";
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 /MediaBox [0 0 200 100] >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Annots [" + refs + "] >>")
      .object(11, "<< /Type /Page /Parent 2 0 R >>")
      .object(12, "<< /Type /Page /Parent 2 0 R >>")
      .object(13, "<< /Type /Font >>")
      .trailer("/Root 1 0 R");
  return builder.build();
}

std::string link(const std::string& rect, const std::string& action) {
  return "<< /Type /Annot /Subtype /Link /Rect [" + rect + "] " + action + " >>";
}

// The sources of a page in /Annots order (the lists are newest first).
std::vector<const LinkSource*> inOrder(TRVDoc* doc, int page) {
  std::vector<const LinkSource*> sources;
  for (const LinkSource* s = trvDocGetPageLinks(doc, page); s; s = s->next) sources.insert(sources.begin(), s);
  return sources;
}

class LinkSourcesTest : public LayoutOfBytesTest {
 protected:
  TRVDoc* layoutFile(const std::filesystem::path& path) {
    layout_.reset();
    trvClearError();
    layout_.reset(trvDocCreate(path.c_str(), 0, nullptr));
    return layout_.get();
  }
};

TEST_F(LinkSourcesTest, KindsOfActions) {
  TRVDoc* doc = layout(linkedPages({link("1 1 5 5", "/Dest [11 0 R /Fit]"), link("1 1 5 5", "/A << /S /GoToR /F (a) >>"),
                                    link("1 1 5 5", "/A << /S /URI /URI (u) >>"),
                                    link("1 1 5 5", "/A << /S /Launch /F (a) >>"),
                                    link("1 1 5 5", "/A << /S /Named /N /NextPage >>")}));
  ASSERT_NE(doc, nullptr);
  FPPage* page = fpDocGetPage(doc->pdf, 0);
  ASSERT_NE(page, nullptr);
  const int expected[] = {kLinkSourceGoTo, kLinkSourceGoToR, kLinkSourceUri, kLinkSourceLaunch, kLinkSourceOther};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(linkKind(fpPageGetAnnot(page, i)), expected[i]) << i;
  fpPageRelease(page);
}

TEST_F(LinkSourcesTest, EachKindGivesItsSource) {
  TRVDoc* doc = layout(linkedPages({
      link("10 10 50 30", "/Dest [11 0 R /XYZ 20 80 2]"),
      link("60 10 90 30", "/A << /S /URI /URI (www.example.org/a) >>"),
      link("60 40 90 50", "/A << /S /URI /URI (mailto:someone@example.org) >>"),
      link("60 60 90 70", "/A << /S /URI /URI (https://example.org/) >>"),
      link("100 10 120 30", "/A << /S /Launch /F << /Type /Filespec /F (notes.txt) >> >>"),
      link("130 10 150 30", "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>"),
      link("160 10 180 30", "/A << /S /JavaScript /JS (app.alert(1)) >>"),
      link("160 40 180 50", "/A << /S /URI /URI 7 >>"),
      link("10 40 50 50", "/Dest [13 0 R /Fit]"),
      "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>",
  }));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(trvDocGatherLinks(doc), 0);
  const std::vector<const LinkSource*> s = inOrder(doc, 0);
  ASSERT_EQ(s.size(), 7u);  // the JavaScript link, the URI without a string and the note are none
  EXPECT_EQ(s[0]->kind, kLinkSourceGoTo);
  EXPECT_EQ(s[0]->page, 1);
  ASSERT_NE(s[0]->target, nullptr);
  EXPECT_EQ(s[0]->target->id, s[0]->id);
  EXPECT_EQ(s[0]->target->targetKind, kTargetVertical);
  EXPECT_FLOAT_EQ(s[0]->target->rect.top, 80);
  EXPECT_FLOAT_EQ(s[0]->rect.left, 10);
  EXPECT_FLOAT_EQ(s[0]->rect.top, 30);
  const std::pair<int, const char*> texts[] = {{kLinkSourceUri, "http://www.example.org/a"},
                                               {kLinkSourceUri, "mailto:someone@example.org"},
                                               {kLinkSourceUri, "https://example.org/"},
                                               {kLinkSourceLaunch, "notes.txt"},
                                               {kLinkSourceGoToR, "other.pdf"}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(s[i + 1]->kind, texts[i].first) << i;
    ASSERT_NE(s[i + 1]->text, nullptr) << i;
    EXPECT_STREQ(s[i + 1]->text, texts[i].second) << i;
    EXPECT_EQ(s[i + 1]->target, nullptr) << i;
  }
  EXPECT_NE(s[1]->id, s[2]->id);  // each file or web link has a number of its own
  // A destination that is no page of the document keeps the link, on page 0 without a target.
  EXPECT_EQ(s[6]->kind, kLinkSourceGoTo);
  EXPECT_EQ(s[6]->page, 0);
  EXPECT_EQ(s[6]->target, nullptr);
}

TEST_F(LinkSourcesTest, LinksToOnePageShareItsWholePageTarget) {
  TRVDoc* doc = layout(linkedPages({
      link("10 10 50 30", "/Dest [12 0 R /Fit]"),
      link("60 10 90 30", "/A << /S /GoTo /D [12 0 R /Fit] >>"),
      link("10 40 50 50", "/Dest [12 0 R /FitR 10 10 50 50]"),
      link("60 40 90 50", "/Dest [12 0 R /FitR 10 10 50 50]"),
  }));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(trvDocGatherLinks(doc), 0);
  const std::vector<const LinkSource*> s = inOrder(doc, 0);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0]->target, s[1]->target);
  EXPECT_EQ(s[0]->id, s[1]->id);
  EXPECT_NE(s[2]->target, s[3]->target);  // rectangles are never shared
  int targets = 0;
  for (const HyperDest* t = trvDocGetPageTargets(doc, 2); t; t = t->next) ++targets;
  EXPECT_EQ(targets, 3);
}

TEST_F(LinkSourcesTest, FileLinksWithoutAFileEndTheGathering) {
  const struct {
    const char* action;
    int code;
  } cases[] = {
      {"/A << /S /Launch /Win << /F (a.exe) >> >>", kErrMissingArguments},
      {"/A << /S /Launch /F 12 >>", kErrUnexpectedFormat},
      {"/A << /S /GoToR /F << /Type /Filespec /UF (a.pdf) >> >>", kErrMissingArguments},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    TRVDoc* doc = layout(linkedPages({link("1 1 5 5", "/A << /S /URI /URI (http://a/) >>"), link("10 10 50 30", c.action),
                                      link("1 1 5 5", "/A << /S /URI /URI (http://b/) >>")}));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(trvDocGatherLinks(doc), c.code);
    const std::vector<const LinkSource*> s = inOrder(doc, 0);
    ASSERT_EQ(s.size(), 1u);  // the link before it stays
    EXPECT_STREQ(s[0]->text, "http://a/");
  }
}

TEST_F(LinkSourcesTest, GatheringTwiceKeepsOneListAndPagesAreGatheredAlone) {
  TRVDoc* doc = layout(linkedPages({link("10 10 50 30", "/Dest [11 0 R /Fit]")}));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(fpDocBuildPageMap(doc->pdf), 0);
  FPPage* page = fpDocGetPage(doc->pdf, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(trvPageGatherLinks(doc, page, 0), 0);
  fpPageRelease(page);
  fpPageMapFree();
  // The page gathered already is not gathered again; the others (without
  // links) are tried and stay empty.
  EXPECT_EQ(trvDocGatherLinks(doc), 0);
  EXPECT_EQ(trvDocGatherLinks(doc), 0);
  EXPECT_EQ(inOrder(doc, 0).size(), 1u);
  EXPECT_EQ(trvDocGetPageLinks(doc, 1), nullptr);
  freePageLinks(doc, 0);
  EXPECT_EQ(trvDocGetPageLinks(doc, 0), nullptr);
}

// Real files: every Link annotation of every page is gathered on its page
// with its rectangle. The files' links all resolve (their go-to links lead
// to pages of the file, their web links hold strings); pdfjs/issue2462.pdf
// and pdfjs/bug886717.pdf are left out: their named destinations lead to
// pages cut from the file, and such links are dropped.
TEST_F(LinkSourcesTest, CorpusLinksMatchQpdfPerPage) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "qpdf or jq missing";
  for (const char* name : {"qpdf/deterministic-id-in.pdf", "pdfjs/pdkids.pdf",
                           "qpdf/overlay-copy-annotations.pdf", "normalized/pdfjs/bug1997343.pdf"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = corpusDir() / name;
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus absent";
    const auto expected = linkRects(file);
    ASSERT_TRUE(expected.has_value());
    ASSERT_FALSE(expected->empty());
    TRVDoc* doc = layoutFile(file);
    ASSERT_NE(doc, nullptr) << trvGetError() << " " << trvGetErrorMsg();
    ASSERT_EQ(trvDocGatherLinks(doc), 0);
    std::map<int, std::vector<PageLinkRect>> byPage;
    for (const PageLinkRect& r : *expected) byPage[r.page].push_back(r);
    for (int page = 0; page < trvDocGetPageCount(doc); ++page) {
      const std::vector<const LinkSource*> got = inOrder(doc, page);
      const std::vector<PageLinkRect>& want = byPage[page];
      ASSERT_EQ(got.size(), want.size()) << "page " << page;
      for (std::size_t i = 0; i < got.size(); ++i) {
        const FPRect& r = got[i]->rect;
        EXPECT_NEAR(std::min(r.left, r.right), std::min(want[i].x0, want[i].x1), 0.01) << page << "/" << i;
        EXPECT_NEAR(std::max(r.left, r.right), std::max(want[i].x0, want[i].x1), 0.01) << page << "/" << i;
        EXPECT_NEAR(std::min(r.bottom, r.top), std::min(want[i].y0, want[i].y1), 0.01) << page << "/" << i;
        EXPECT_NEAR(std::max(r.bottom, r.top), std::max(want[i].y0, want[i].y1), 0.01) << page << "/" << i;
        EXPECT_TRUE(got[i]->kind == kLinkSourceGoTo || got[i]->kind == kLinkSourceUri) << page << "/" << i;
      }
    }
  }
}

}  // namespace
}  // namespace folvo::test
