// Changing a link's target as Link Properties' OK does: the annotation is
// replaced over the same rectangle, the page's link sources follow, and a
// saved file leads where the dialog said (qpdf reads it back).
#include "shell/link_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app_test_helpers.h"
#include "doc/annotitems/annot_item.h"
#include "doc/page/page.h"
#include "doc/write/save.h"
#include "shell/page_links.h"
#include "shell/sollex_doc.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"

namespace {

namespace fs = std::filesystem;

// Three pages; the first holds a go-to link to page 2 and a web link.
fs::path writeEditedLinks(const fs::path& path) {
  // The numbers in /Annots have to match the objects added below, and 4 0 R is the second page's
  // object. The link tests find the annotations by these two rectangles, so changing one means
  // changing the searches too.
  return folvo::test::appPagesBuilder({"/MediaBox [0 0 200 100] /Annots [10 0 R 11 0 R]", "/MediaBox [0 0 200 100]",
                                       "/MediaBox [0 0 200 100]"})
      .object(10, "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Border [0 0 0] /Dest [4 0 R /Fit] >>")
      .object(11, "<< /Type /Annot /Subtype /Link /Rect [60 10 90 30] "
                  "/A << /S /URI /URI (http://old.example/) >> >>")
      .write(path);
}

// Opens a fresh copy of the two-link file for each test. ViewLinks reads the links back from the
// open document and Save writes it out, so a change can be checked in memory and on disk.
class LinkEdit : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    // A fatal failure inside OpenDocument returns only from that helper. The wrapper ends the
    // set-up as well, before a test can use a document that was not opened.
    ASSERT_NO_FATAL_FAILURE(OpenDocument(writeEditedLinks(dir / "links.pdf")));
  }
  // The page's followable links as the view reads them, in /Annots order.
  std::vector<PageLink> ViewLinks() {
    // The page is held until the links have been built from it, since pageLinksFromSources still
    // takes it as an argument.
    FPPage* page = fpDocGetPage(doc->GetFPDoc(), 0);
    // The link sources are gathered anew first, so that the list reflects the annotations as they
    // are now.
    EXPECT_EQ(doc->RegatherPageLinks(page, 0), 0);
    const LinkSource* sources = nullptr;
    EXPECT_EQ(doc->GetPageLinkSources(page, 0, &sources), 0);
    std::vector<PageLink> links = pageLinksFromSources(sources, page);
    fpPageRelease(page);
    // The sources give the last annotation first. Reversing them lets the tests index links by
    // their place in /Annots.
    std::reverse(links.begin(), links.end());
    return links;
  }
  fs::path Save() {
    const fs::path saved = dir / "saved.pdf";
    EXPECT_EQ(fpDocSave(saved.string().c_str(), doc->GetFPDoc(), 0, 0, 0), 0);
    return saved;
  }
};

TEST_F(LinkEdit, AWebLinkTakesTheAddressTyped) {
  // The rectangle is given as top, left, bottom, right, while the file's /Rect is left, bottom,
  // right, top: [60 10 90 30] becomes {30, 60, 10, 90}.
  AnnotItem* old = findLinkItem(doc.get(), 0, {30, 60, 10, 90});
  ASSERT_NE(old, nullptr);
  LinkDialogRules rules;
  ASSERT_TRUE(rules.LoadLink("URI", 0, "http://old.example/"));
  rules.SetUrl("https://new.example/path");
  // A web link needs no view, so the spot is left empty. The old item has been replaced after this
  // call and is not used again.
  ASSERT_EQ(replaceLink(doc.get(), old, 0, rules.State(), {}), 0);
  EXPECT_TRUE(doc->IsModified());
  const std::vector<PageLink> links = ViewLinks();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[1].action.kind, kLinkUri);
  EXPECT_EQ(links[1].action.target, "https://new.example/path");
  EXPECT_FLOAT_EQ(links[1].action.rect.left, 60);
  EXPECT_FLOAT_EQ(links[1].action.rect.top, 30);
  // The document's own links are checked and the file is saved before the skip, so a machine
  // without qpdf still runs that much of the test.
  const fs::path saved = Save();
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "no qpdf";
  const auto json = folvo::test::runQpdf({"--json"}, saved);
  ASSERT_TRUE(json.has_value());
  EXPECT_NE(json->find("https://new.example/path"), std::string::npos);
  EXPECT_EQ(json->find("http://old.example/"), std::string::npos);
}

TEST_F(LinkEdit, AGoToLinkLeadsToTheViewShown) {
  AnnotItem* old = findLinkItem(doc.get(), 0, {30, 10, 10, 50});
  ASSERT_NE(old, nullptr);
  LinkDialogRules rules;
  ASSERT_TRUE(rules.LoadLink("GoTo", 0, ""));
  // The fixed magnification is the choice that keeps page, position and zoom, so the spot below
  // ends up as an XYZ destination with zoom 2.
  rules.SelectMagnification(kMagnifyFixed);
  LinkViewSpot shown;
  shown.page = 2;
  shown.topLeft = {20, 90};
  shown.zoom = 2;
  ASSERT_EQ(replaceLink(doc.get(), old, 0, rules.State(), shown), 0);
  // The new annotation comes last on the page.
  const std::vector<PageLink> links = ViewLinks();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].action.kind, kLinkUri);
  EXPECT_EQ(links[1].action.kind, kLinkGoTo);
  EXPECT_EQ(links[1].dest.pageNumber, 2);
  EXPECT_EQ(links[1].dest.fitKind, kDestFitXYZ);
  EXPECT_FLOAT_EQ(links[1].dest.zoom, 2);
  EXPECT_FLOAT_EQ(links[1].action.rect.left, 10);
  EXPECT_FLOAT_EQ(links[1].action.rect.right, 50);
  const fs::path saved = Save();
  if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "no qpdf";
  const auto targets = folvo::test::linkTargets(saved);
  ASSERT_TRUE(targets.has_value());
  // Only the go-to link has a page as its target; the web link is not counted. Page numbers count
  // from 0 in the program and from 1 here, so a link on page 0 to page 2 reads as (1, 3).
  ASSERT_EQ(targets->size(), 1u);
  EXPECT_EQ((*targets)[0], std::make_pair(1, 3));
}

TEST_F(LinkEdit, AFileLinkWithoutAFileIsRefusedAndTheLinkStays) {
  AnnotItem* old = findLinkItem(doc.get(), 0, {30, 60, 10, 90});
  ASSERT_NE(old, nullptr);
  LinkDialogRules rules;
  rules.SelectType(kLinkTypeOpenFile);
  // The type was chosen but no file, so the target is empty. The refusal has to come before the
  // old annotation is removed, which the unmodified document and the remaining web link confirm.
  EXPECT_NE(replaceLink(doc.get(), old, 0, rules.State(), {}), 0);
  EXPECT_FALSE(doc->IsModified());
  const std::vector<PageLink> links = ViewLinks();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[1].action.target, "http://old.example/");
}

}  // namespace
