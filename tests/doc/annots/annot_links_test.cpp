// Links made, saved and deleted, checked in the written file with poppler's
// pdfinfo -url and fvprobe links.
#include <gtest/gtest.h>

#include <string>

#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/page/page.h"
#include "pages_fixture.h"
#include "probe_run.h"
#include "page_doc_test.h"

namespace folvo::test {
namespace {

// Puts link and note annotations on the second page of a three-page document, saves it, and
// compares the listings that two outside programs read back. A test attaches annotations through
// link() or the annotation calls, then saveAnd() writes the document and returns one program's
// output. The document stays open between saves, so a test can delete something and save again.
class AnnotLinksTest : public PageDocTest {
 protected:
  void SetUp() override {
    PageDocTest::SetUp();
    // The skip returns from SetUp before load(), and gtest then leaves the test body out.
    if (probeProgram().empty() || !programAvailable("pdfinfo")) GTEST_SKIP() << "needs fvprobe and pdfinfo";
    load(pagesBuilder(3), 1);
    ASSERT_NE(page_, nullptr);
  }

  // The action goes in before the caller sets a target, since fpAnnotSetActionURI fails on an
  // annotation without /A. Checks are EXPECT because ASSERT needs a void function.
  FPObj* link(const FPRect& rect, const char* action) {
    FPObj* made = fpAnnotNew(doc_.get(), &rect, "Link");
    EXPECT_NE(made, nullptr) << trvGetErrorMsg();
    EXPECT_NE(fpAnnotAddAction(made, action), nullptr) << trvGetErrorMsg();
    EXPECT_EQ(fpPageAddAnnot(page_, made), 0);
    return made;
  }

  // Saves anew on each call, so edits since the last call show. Any command but "pdfinfo" runs the
  // probe.
  std::string saveAnd(const std::string& command) {
    const std::filesystem::path out = dir_ / "out.pdf";
    EXPECT_NE(saved(doc_.get()), "");
    EXPECT_TRUE(qpdfChecks(out));
    return command == "pdfinfo" ? runCommand("pdfinfo -url " + shellQuote(out.string())).output
                                : runProbe("links " + shellQuote(out.string())).output;
  }
};

TEST_F(AnnotLinksTest, WebAndGoToLinksSavedThenOneDeleted) {
  // FPRect is filled top, left, bottom, right, while the file has left, bottom, right, top: {120,
  // 10, 100, 90} is listed as [10 100 90 120].
  const FPRect webRect{120, 10, 100, 90};
  const FPRect goRect{220, 10, 200, 90};
  ASSERT_EQ(fpAnnotSetActionURI(doc_.get(), link(webRect, "URI"), "https://example.org/a?b=1"), 0);
  // Page index 2 counts from 0, so the probe prints 3.
  ASSERT_EQ(fpAnnotSetDestXYZ(doc_.get(), link(goRect, "GoTo"), 2, FPPoint{36, 700}, 0), 0);

  EXPECT_EQ(saveAnd("pdfinfo"), "Page  Type          URL\n   2  Annotation    https://example.org/a?b=1\n");
  EXPECT_EQ(saveAnd("fvprobe"),
            "page 2: uri [10 100 90 120] https://example.org/a?b=1\n"
            "page 2: goto [10 200 90 220] 3\n");

  // Index 0 is the web link, added first.
  ASSERT_EQ(fpPageDeleteAnnot(page_, 0), 0);
  EXPECT_EQ(saveAnd("pdfinfo"), "Page  Type          URL\n");
  EXPECT_EQ(saveAnd("fvprobe"), "page 2: goto [10 200 90 220] 3\n");
}

TEST_F(AnnotLinksTest, NotesAndOtherActionsListed) {
  const FPRect rect{50, 10, 30, 30};
  const FPRect popupRect{100, 100, 50, 200};
  FPObj* note = fpAnnotCreateTextNote(doc_.get(), page_, &rect, &popupRect, 1);
  ASSERT_NE(note, nullptr);
  ASSERT_EQ(fpAnnotSetIconName(doc_.get(), note, "Star"), 0);
  // Creating the note has put only its popup on the page; the note itself must be added here.
  ASSERT_EQ(fpPageAddAnnot(page_, note), 0);
  ASSERT_EQ(fpAnnotSetActionFile(doc_.get(), link(rect, "Launch"), "notes.txt"), 0);
  link(rect, "Named");
  EXPECT_EQ(saveAnd("fvprobe"),
            "page 2: note [10 30 30 50] Star\n"
            "page 2: launch [10 30 30 50] notes.txt\n"
            "page 2: named [10 30 30 50]\n");
}

}  // namespace
}  // namespace folvo::test
