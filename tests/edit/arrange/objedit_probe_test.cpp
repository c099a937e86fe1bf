// fvprobe objedit: edits of a real selection saved, and read back through
// poppler's picture of the page.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/pdf_builder.h"
#include "support/pnm.h"

namespace folvo::test {
namespace {

class ObjEditProbeTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    file_ = dir_ / "page.pdf";
    writeFile(file_, parsePageBuilder("10 0 R").stream(10, "<< >>", "0.3 g 20 20 60 60 re f\n").build());
  }

  CommandResult probe(const std::string& steps) {
    return runProbe("objedit " + shellQuote(file_.string()) + " " + shellQuote((dir_ / "out.pdf").string()) +
                    " --page 1 " + steps);
  }

  // The samples of the saved page's pixel at (x, y) in page space, 72 dpi.
  std::string pixel(int x, int y) {
    if (!renderPage(dir_ / "out.pdf", 1, 72, dir_ / "out.ppm")) return "no picture";
    const Pnm picture = readPnm(dir_ / "out.ppm");
    const size_t at = (static_cast<size_t>(picture.height - y) * picture.width + x) * 3;
    std::string samples;
    for (int i = 0; i < 3; ++i) samples += (picture.samples[at + i] > 127 ? "1" : "0");
    return samples;
  }

  std::filesystem::path file_;
};

TEST_F(ObjEditProbeTest, EditsShowInTheSavedPage) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "needs poppler's tools";
  struct Row {
    const char* steps;
    int x, y;
    const char* samples;  // each above half or not
  } rows[] = {
      {"select=point:50,50 fill=1,0,0", 50, 50, "100"},
      {"select=point:50,50 fill=1,0,0 undo=1", 50, 50, "000"},
      {"select=point:50,50 move=100,0", 150, 50, "000"},
      {"select=point:50,50 move=100,0", 50, 50, "111"},
      {"select=point:50,50 delete undo=1", 50, 50, "000"},
      {"shapefill=0,0,1 rect=120,10,180,90", 150, 50, "001"},
      {"select=all copy paste=100,0,200,100", 150, 50, "000"},
  };
  for (const Row& row : rows) {
    const CommandResult result = probe(row.steps);
    ASSERT_EQ(result.status, 0) << row.steps << ": " << result.output;
    EXPECT_EQ(pixel(row.x, row.y), row.samples) << row.steps;
  }
}

// A mesh shading painted by sh is drawn flat while the page is edited; the
// saved page paints the shading itself where it was moved.
TEST_F(ObjEditProbeTest, AMovedMeshShadingIsSavedAsTheShading) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "needs poppler's tools";
  std::string triangle;  // flag, x, y, r, g, b: a red triangle over (20 20) (80 20) (20 80)
  for (const auto& [x, y] : {std::pair{20, 20}, {80, 20}, {20, 80}}) triangle += std::string{0, char(x), char(y), char(255), 0, 0};
  writeFile(file_, parsePageBuilder("10 0 R", "<< /Shading << /Sh1 11 0 R >> >>")
                       .stream(10, "<< >>", "/Sh1 sh\n")
                       .stream(11, "<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8"
                                   " /BitsPerFlag 8 /Decode [0 255 0 255 0 1 0 1 0 1] >>",
                               triangle)
                       .build());
  const CommandResult result = probe("select=all move=100,0");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(pixel(130, 30), "100");
  EXPECT_EQ(pixel(30, 30), "111");
}

TEST_F(ObjEditProbeTest, ReportsTheSelectionAndTheUndoStack) {
  const CommandResult result = probe("select=point:50,50 move=10,0");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "count=1 bbox=[30 20 90 80] undo=3\n");
}

TEST_F(ObjEditProbeTest, RefusesWhatItCannotRead) {
  EXPECT_EQ(probe("frob").status, 1);
  EXPECT_EQ(probe("select=point:1").status, 1);
  EXPECT_EQ(probe("undo=1").status, 1) << "nothing to undo";
  EXPECT_EQ(runProbe("objedit " + shellQuote(file_.string()) + " out.pdf select=all").status, 2);
}

}  // namespace
}  // namespace folvo::test
