// fvprobe pageops, the page operations as the probe runs them, checked with
// qpdf, pdfinfo and the probe's own listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/app_test_helpers.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

using folvo::test::runCommand;
using folvo::test::shellQuote;

// Each test runs the probe as a separate process on a corpus file, lets it write into the scratch
// directory, and judges the result from its exit status, its printed lines and what qpdf, pdfinfo
// or pdftotext say about the file.
class PageOpsProbe : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    // A skip leaves SetUp at once and the test body is not run, so the tests may rely on both
    // programs and both corpus files being there.
    if (folvo::test::probeProgram().empty()) GTEST_SKIP() << "no probe";
    if (!folvo::test::programAvailable("qpdf") || !folvo::test::programAvailable("pdfinfo"))
      GTEST_SKIP() << "needs qpdf and pdfinfo";
    const std::filesystem::path corpus = folvo::test::corpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    tenPages = corpus / "qpdf/outlines-split-01-10.pdf";
    linked = corpus / "normalized/pypdf/006-pdflatex-outline/pdflatex-outline.pdf";
    if (!std::filesystem::exists(tenPages) || !std::filesystem::exists(linked)) GTEST_SKIP() << "corpus files";
  }
  // The probe's output of `command` (and its status).
  folvo::test::CommandResult probe(const std::string& arguments) {
    return runCommand(shellQuote(folvo::test::probeProgram().string()) + " " + arguments, 120, false);
  }
  // The paths are quoted here but `steps` goes in as it is, so that the shell splits it into one
  // argument per step. A path inside a step must therefore be quoted by the caller.
  folvo::test::CommandResult pageops(const std::filesystem::path& in, const std::string& out,
                                     const std::string& steps) {
    return probe("pageops " + shellQuote(in.string()) + " " + shellQuote((dir / out).string()) + " " + steps);
  }
  // The same with what it wrote on standard error in its output.
  folvo::test::CommandResult probeTelling(const std::string& arguments) {
    // The line is quoted twice: the paths for the inner shell, then the whole line as the single
    // argument of sh -c. That way the inner shell does the joining of standard error into standard
    // output.
    const std::string command = shellQuote(folvo::test::probeProgram().string()) + " " + arguments + " 2>&1";
    return runCommand("sh -c " + shellQuote(command), 120, false);
  }
  bool qpdfClean(const std::string& out) {
    // qpdf ends with a status other than 0 for warnings as well as errors, so a file it could only
    // read by repairing it fails here too.
    return runCommand("qpdf --check " + shellQuote((dir / out).string())).status == 0;
  }
  // pdfinfo's "rot:" of each page.
  std::vector<int> rotations(const std::string& out) {
    // With a page range pdfinfo prints a line for each page rather than one for the document.
    // Pages after 99 would not be listed, which is ample for these files.
    const auto info = runCommand("pdfinfo -f 1 -l 99 " + shellQuote((dir / out).string()));
    std::vector<int> rot;
    std::istringstream lines(info.output);
    std::string line;
    while (std::getline(lines, line)) {
      const auto at = line.find("rot:");
      // The 4 skips "rot:" itself, and stoi passes over the blanks pdfinfo pads the number with.
      if (at != std::string::npos) rot.push_back(std::stoi(line.substr(at + 4)));
    }
    return rot;
  }
  // The first has ten pages; the second has four, and its first page holds the nine links.
  std::filesystem::path tenPages, linked;
};

TEST_F(PageOpsProbe, DeleteWhileOnAPageInTheRange) {
  const auto result = pageops(tenPages, "out.pdf", "view=4 delete=3-5");
  ASSERT_EQ(result.status, 0);
  // Ten pages less three leaves seven. The page in view, 4, is among the deleted ones, so the view
  // ends on 3, the number the old page 6 now has.
  EXPECT_EQ(result.output, "pages: 7\nview: 3\n");
  EXPECT_TRUE(qpdfClean("out.pdf"));
}

TEST_F(PageOpsProbe, RotateExtractAndResize) {
  ASSERT_EQ(pageops(tenPages, "turned.pdf", "rotate=1-2:90").status, 0);
  // Comparing the whole list also proves that ten pages are left and that those outside the range
  // were not turned.
  EXPECT_EQ(rotations("turned.pdf"), (std::vector<int>{90, 90, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The target is named without an extension and the file looked for is report.pdf, so the
  // extension is added on the way.
  ASSERT_EQ(pageops(tenPages, "same.pdf", "extract=2-3:" + shellQuote((dir / "report").string())).status, 0);
  EXPECT_EQ(rotations("report.pdf").size(), 2u);
  EXPECT_TRUE(qpdfClean("report.pdf"));
  // A resize by (1, 1) records nothing: there is no step to undo.
  EXPECT_NE(pageops(tenPages, "one.pdf", "resize=1-3:1,1 undo=1").status, 0);
  // The two numbers are factors for width and height: 612 x 792 halved is 306 x 396. Page 2 is
  // read as well, to show that only the named page changed.
  ASSERT_EQ(pageops(tenPages, "half.pdf", "resize=1:0.5,0.5").status, 0);
  const auto info = runCommand("pdfinfo -f 1 -l 2 " + shellQuote((dir / "half.pdf").string()));
  EXPECT_NE(info.output.find("Page    1 size:  306 x 396 pts"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Page    2 size:  612 x 792 pts"), std::string::npos) << info.output;
}

TEST_F(PageOpsProbe, CropAndRemoveTheCrop) {
  // The box is given as left, bottom, right, top, the order in which pdfinfo prints it back.
  ASSERT_EQ(pageops(tenPages, "crop.pdf", "crop=2:100,200,400,600").status, 0);
  const auto cropped = runCommand("pdfinfo -box -f 1 -l 2 " + shellQuote((dir / "crop.pdf").string()));
  EXPECT_NE(cropped.output.find("Page    2 CropBox:     100.00   200.00   400.00   600.00"), std::string::npos)
      << cropped.output;
  EXPECT_NE(cropped.output.find("Page    1 CropBox:       0.00     0.00   612.00   792.00"), std::string::npos)
      << cropped.output;
  // A crop step without a box removes the crop. It runs on the file saved by the first run, so the
  // crop being removed is one read from a file, not one still held in memory.
  ASSERT_EQ(probe("pageops " + shellQuote((dir / "crop.pdf").string()) + " " + shellQuote((dir / "open.pdf").string()) +
                  " crop=2")
                .status,
            0);
  const auto open = runCommand("pdfinfo -box -f 2 -l 2 " + shellQuote((dir / "open.pdf").string()));
  EXPECT_NE(open.output.find("Page    2 CropBox:       0.00     0.00   612.00   792.00"), std::string::npos)
      << open.output;
}

// Links follow their pages when pages move and lose their target when it
// is deleted.
TEST_F(PageOpsProbe, LinksFollowTheirPages) {
  // The listing of the untouched file is the reference; the expected lines for both changed files
  // are worked out from it.
  const auto before = probe("links " + shellQuote(linked.string()));
  ASSERT_EQ(before.status, 0);
  ASSERT_EQ(pageops(linked, "moved.pdf", "reorder=4,3,2,1").status, 0);
  ASSERT_EQ(pageops(linked, "deleted.pdf", "delete=2").status, 0);
  const auto moved = probe("links " + shellQuote((dir / "moved.pdf").string()));
  const auto deleted = probe("links " + shellQuote((dir / "deleted.pdf").string()));
  std::istringstream a(before.output), b(moved.output), c(deleted.output);
  std::string was, now, gone;
  int lines = 0;
  // The three listings are read in step, one line each per turn, so the links must be listed in
  // the same order after the pages change.
  while (std::getline(a, was)) {
    ASSERT_TRUE(std::getline(b, now));
    ASSERT_TRUE(std::getline(c, gone));
    ++lines;
    // "page 1: goto [rect] T": page 1 went last; target T is now 5 - T.
    const std::string rect = was.substr(was.find('['), was.find(']') - was.find('[') + 1);
    // The target page is the number after the last blank of the line.
    const int target = std::stoi(was.substr(was.rfind(' ') + 1));
    // Reversing four pages sends page T to 5 - T, so a link to page 2 now goes to page 3.
    EXPECT_EQ(now, "page 4: goto " + rect + " " + std::to_string(5 - target));
    // With page 2 gone, a link to it ends after its rectangle, a link to 3 now says 2, and a link
    // to 1 is unchanged.
    const std::string after = target == 2 ? "" : " " + std::to_string(target > 2 ? target - 1 : target);
    EXPECT_EQ(gone, "page 1: goto " + rect + after);
  }
  // Without this count an empty reference listing would pass, since the loop would never run.
  EXPECT_EQ(lines, 9);
}

TEST_F(PageOpsProbe, InsertPlaceAndUndo) {
  const std::string other = shellQuote(tenPages.string());
  // Steps take effect from left to right: `place=1` meets the blank page only because that was put
  // in front first.
  const auto result = pageops(linked, "grown.pdf", "insert-blank=0 insert=2:" + other + ":1-3 place=1:" + other + ":5");
  ASSERT_EQ(result.status, 0);
  // Four pages, one blank and three inserted make eight.
  EXPECT_EQ(result.output, "pages: 8\nview: 1\n");
  EXPECT_TRUE(qpdfClean("grown.pdf"));
  const auto text = runCommand("pdftotext -f 1 -l 1 " + shellQuote((dir / "grown.pdf").string()) + " -");
  EXPECT_NE(text.output.find("Salad 4"), std::string::npos) << text.output;  // page 5 placed on the blank page
  // The placed page is the same as above, but undone before the save, so its text must be missing
  // from page 1.
  ASSERT_EQ(pageops(linked, "back.pdf", "place=1:" + other + ":5 undo=1").status, 0);
  const auto none = runCommand("pdftotext -f 1 -l 1 " + shellQuote((dir / "back.pdf").string()) + " -");
  EXPECT_EQ(none.output.find("Salad"), std::string::npos);
}

TEST_F(PageOpsProbe, BadStepsAreRefused) {
  // In turn: a list given to delete, an angle that is no quarter turn, an order naming two of the
  // four pages, a factor that is no number, a box with three sides, and a step that does not
  // exist.
  for (const char* step : {"delete=1,3", "rotate=1:45", "reorder=1,2", "resize=1:x,1", "crop=1:1,2,3", "bogus=1"}) {
    EXPECT_NE(pageops(linked, "bad.pdf", step).status, 0) << step;
  }
  // One check after the loop is enough, because each run names the same output file.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.pdf"));
}

// Ranges that name pages the document lacks, reversed ones and pages named
// twice where each goes once are refused with the range error, never done
// in part. (The linked document has 4 pages.)
TEST_F(PageOpsProbe, RangesOutsideOrReversedAreRefused) {
  const std::string other = shellQuote(tenPages.string());
  // The order 1,2,2,3 has the right count but names a page twice, and 2-9 starts inside the
  // document and ends outside it. The last two ranges are for the ten-page file, so 9-11 is
  // refused for its page 11.
  for (const std::string& step : std::vector<std::string>{"reorder=1,2,3,4,5", "reorder=1,2,2,3", "view=99", "view=0", "delete=3-1",
                                 "rotate=2-9:90", "crop=5", "extract=4-2:" + shellQuote((dir / "x").string()),
                                 "insert=1:" + other + ":3-1", "insert=1:" + other + ":9-11"}) {
    const auto result =
        probeTelling("pageops " + shellQuote(linked.string()) + " " + shellQuote((dir / "bad.pdf").string()) + " " + step);
    EXPECT_NE(result.status, 0) << step;
    EXPECT_NE(result.output.find("Invalid page range"), std::string::npos) << step << ": " << result.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.pdf"));
  // The refused extract names its own target, x, so that file must be missing too.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));
  // The same ranges in order are done.
  EXPECT_EQ(pageops(linked, "ok.pdf", "reorder=4,3,2,1 view=4").output, "pages: 4\nview: 4\n");
}

// Extracting onto the open document's own file asks first: answered no
// (the script's default) nothing is written and the step fails; answered
// yes the file becomes the extract, and the open document, which reads on
// from its old file, still saves whole.
TEST_F(PageOpsProbe, ExtractingOntoTheOpenFileAsks) {
  // The test overwrites its input, so it works on a copy and leaves the corpus file as it was.
  const std::filesystem::path in = dir / "in.pdf";
  std::filesystem::copy_file(tenPages, in);
  const std::string before = folvo::test::readFile(in);
  const auto refused =
      probeTelling("pageops " + shellQuote(in.string()) + " " + shellQuote((dir / "kept.pdf").string()) +
                   " extract=2:" + shellQuote(in.string()));
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.output.find(in.string() + " already exists."), std::string::npos) << refused.output;
  // Comparing the bytes shows that the file was not touched, not merely that it still exists.
  EXPECT_EQ(folvo::test::readFile(in), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "kept.pdf"));
  // The answer stands before the extract that asks the question. The input is still the ten-page
  // copy, as the refused run left it unchanged.
  const auto agreed = pageops(in, "whole.pdf", "answer=yes extract=2:" + shellQuote(in.string()));
  ASSERT_EQ(agreed.status, 0) << agreed.output;
  EXPECT_EQ(agreed.output, "pages: 10\nview: 1\n");
  // The line break in the searched text matters: without it "1" would also match the start of
  // "10".
  EXPECT_NE(runCommand("pdfinfo " + shellQuote(in.string())).output.find("Pages:           1\n"), std::string::npos);
  EXPECT_NE(runCommand("pdfinfo " + shellQuote((dir / "whole.pdf").string())).output.find("Pages:           10\n"),
            std::string::npos);
  EXPECT_TRUE(qpdfClean("whole.pdf"));
}

// The probe's pages command: the same refusals, and an extraction keeps
// every page it names.
TEST_F(PageOpsProbe, PageListsOutsideOrRepeatedAreRefused) {
  // Both names are quoted already, so they can be put into the command lines below as they are.
  const std::string in = shellQuote(linked.string()), out = shellQuote((dir / "bad.pdf").string());
  for (const std::string& operation : std::vector<std::string>{"extract 3,1,3,1", "extract 2-5", "delete 4-3", "move 5 0",
                                      "insert " + shellQuote(tenPages.string()) + " 3-1 1"}) {
    const auto result = probeTelling("pages " + in + " " + out + " " + operation);
    EXPECT_NE(result.status, 0) << operation;
    EXPECT_NE(result.output.find("Invalid page range"), std::string::npos) << operation << ": " << result.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.pdf"));
  // Nor may every page go: a document keeps one.
  for (const std::string& command : {"pages " + in + " " + out + " delete -1", "pages " + in + " " + out + " delete 1-4",
                                     "pageops " + in + " " + out + " delete=1-#"}) {
    // The three commands name the whole document in different ways, and both the pages and the
    // pageops command must refuse it.
    const auto result = probeTelling(command);
    EXPECT_NE(result.status, 0) << command;
    EXPECT_NE(result.output.find("a document keeps at least one page"), std::string::npos) << result.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.pdf"));
  // Pages may be named out of order as long as none is repeated, so 3,1,4 gives three pages.
  EXPECT_EQ(probe("pages " + in + " " + shellQuote((dir / "three.pdf").string()) + " extract 3,1,4").output,
            "pages: 3\n");
}

}  // namespace
