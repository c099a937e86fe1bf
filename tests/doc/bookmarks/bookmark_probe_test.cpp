// fvprobe edit-outline and outline on a hand-made document, checked with
// qpdf: the order, pages, counts and titles of the bookmarks saved.
#include <gtest/gtest.h>

#include <string>

#include "open_test_support.h"
#include "pages_fixture.h"
#include "probe_run.h"

namespace folvo::test {
namespace {

// Each test runs fvprobe as a program on a three-page document and compares its output, and what
// qpdf and jq make of the saved file, as text.
class BookmarkProbeTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    // The skip returns from SetUp at once, so the input file is written only when all three
    // programs are there, and the test body doesn't run otherwise.
    if (probeProgram().empty() || !programAvailable("qpdf") || !programAvailable("jq")) {
      GTEST_SKIP() << "needs fvprobe, qpdf and jq";
    }
    in_ = dir_ / "in.pdf";
    out_ = dir_ / "out.pdf";
    writeFile(in_, pagesBuilder(3).build());
  }

  // The operations are passed on unquoted, so that the shell splits them into words. A title with
  // spaces or other special characters must be quoted by the caller.
  CommandResult edit(const std::string& operations) {
    return runProbe("edit-outline " + shellQuote(in_.string()) + " " + shellQuote(out_.string()) + " " + operations);
  }

  // qpdf's reading of the saved outline through a jq filter.
  std::string qpdfOutline(const std::string& filter) {
    // jq -c prints each result on one line, which is why the expected texts end in a newline.
    return runPipeline("qpdf --json=2 --json-key=outlines " + shellQuote(out_.string()) + " | jq -c " +
                       shellQuote(filter))
        .output;
  }

  std::filesystem::path in_, out_;
};

TEST_F(BookmarkProbeTest, SecondMovedAfterThird) {
  const CommandResult result = edit("add First 1 add Second 2 add Third 3 move 2 AFTER 3");
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "bookmarks: 3\n");
  EXPECT_EQ(qpdfOutline("[.outlines[] | [.title, .destpageposfrom1, (.kids | length)]]"),
            "[[\"First\",1,0],[\"Third\",3,0],[\"Second\",2,0]]\n");
  // The root counts its three items.
  const std::string rootCounts = R"([.qpdf[1][] | .value? | objects | select(."/Type" == "/Outlines") | ."/Count"])";
  EXPECT_EQ(runPipeline("qpdf --json=2 --json-key=qpdf " + shellQuote(out_.string()) + " | jq -c " +
                        shellQuote(rootCounts)).output,
            "[3]\n");
  // The probe reads the saved file back and must agree with qpdf on order and pages.
  EXPECT_EQ(runProbe("outline " + shellQuote(out_.string())).output, "First\t1\nThird\t3\nSecond\t2\n");
}

TEST_F(BookmarkProbeTest, NestedRenamedAndDeleted) {
  // The numbers follow the reading order as it is at each step. Moving 3 into 1 gives A, C, B, so
  // "rename 2" meets C, which points to page 3, and "delete 3" removes B.
  ASSERT_EQ(edit("add A 1 add B 2 add C 3 move 3 INTO 1 rename 2 Inner delete 3").status, 0);
  EXPECT_EQ(runProbe("outline " + shellQuote(out_.string())).output, "A\t1\n  Inner\t3\n");
  EXPECT_EQ(qpdfOutline("[.outlines[] | [.title, (.kids | map(.title))]]"), "[[\"A\",[\"Inner\"]]]\n");
}

TEST_F(BookmarkProbeTest, UnicodeTitleAsQpdfReadsIt) {
  // The literal is split before "e" because a hex escape takes in every hex digit after it, and
  // \x9F would swallow the letter. The last character lies outside the basic plane and needs a
  // surrogate pair in UTF-16.
  const std::string title = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
  ASSERT_EQ(edit("add " + shellQuote(title) + " 2").status, 0);
  EXPECT_EQ(qpdfOutline("[.outlines[].title]"), "[\"" + title + "\"]\n");
}

TEST_F(BookmarkProbeTest, RefusedEditsWriteNothing) {
  // The faults are a bookmark moved into its own child, page 4 of three, and a second bookmark
  // that isn't there. Each follows the valid start of its list or stands alone, and nothing may be
  // saved for the part that worked.
  for (const char* operations : {"add A 1 add B 2 move 2 INTO 1 move 1 INTO 2", "add A 4", "add A 1 delete 2"}) {
    SCOPED_TRACE(operations);
    EXPECT_NE(edit(operations).status, 0);
    EXPECT_FALSE(std::filesystem::exists(out_));
  }
}

}  // namespace
}  // namespace folvo::test
