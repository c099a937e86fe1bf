// fvprobe select: the selection's report, line by line.
#include <gtest/gtest.h>

#include <string>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

class SelectProbeTest : public OpenTest {
 protected:
  // The base class is set up first because dir_ comes from it. Without the probe program the skip
  // here keeps the test bodies from running.
  void SetUp() override {
    OpenTest::SetUp();
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    const std::string resources =
        "<< /Pattern << /P1 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
        "/Coords [20 0 120 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >> >>";
    file_ = dir_ / "page.pdf";
    // The page holds two blue squares at 10..40 and 60..90, a gray one with a black stroke at
    // 120..150, and above them a gradient over 20..120 by 60..90.
    writeFile(file_, parsePageBuilder("10 0 R", resources)
                         .stream(10, "<< >>",
                                 "0 0 1 rg 10 10 30 30 re f 60 10 30 30 re f 0.5 g 0 G 2 w 120 10 30 30 re B\n"
                                 "/Pattern cs /P1 scn 20 60 100 30 re f\n")
                         .build());
  }

  // The path is quoted for the shell, but the arguments are passed as they are, so that one string
  // can hold several options.
  CommandResult probe(const std::string& arguments) {
    return runProbe("select " + shellQuote(file_.string()) + " --page 1 " + arguments);
  }

  std::filesystem::path file_;
};

// The rectangle 5..95 meets the two blue squares and stops short of the one at 120. Grouping them
// lowers count to 1 while objects stays 2, and ungrouping brings back the first report. The
// stroked square reports 120..150, so its line width of 2 is not part of the box.
TEST_F(SelectProbeTest, ReportsTheSelectionAndEachItem) {
  struct Row {
    const char* arguments;
    const char* output;
  } rows[] = {
      {"--rect 5,5,95,45",
       "count=2 objects=2 bbox=[10 10 90 40] fill=0 stroke=1 model=2\n"
       "plain Path [10 10 40 40]\n"
       "plain Path [60 10 90 40]\n"},
      {"--rect 5,5,95,45 --group",
       "count=1 objects=2 bbox=[10 10 90 40] fill=0 stroke=1 model=2\n"
       "group Path [10 10 90 40]\n"},
      {"--rect 5,5,95,45 --group --ungroup",
       "count=2 objects=2 bbox=[10 10 90 40] fill=0 stroke=1 model=2\n"
       "plain Path [10 10 40 40]\n"
       "plain Path [60 10 90 40]\n"},
      {"--point 130,20",
       "count=1 objects=1 bbox=[120 10 150 40] fill=0 stroke=0 model=1\n"
       "plain Path [120 10 150 40]\n"},
      {"--point 100,100", "count=0 objects=0 bbox=[0 0 0 0] fill=1 stroke=1 model=2\n"},
  };
  // Each row starts the program anew, so no selection carries over from one row to the next.
  for (const Row& row : rows) {
    const CommandResult result = probe(row.arguments);
    EXPECT_EQ(result.status, 0) << row.arguments;
    EXPECT_EQ(result.output, row.output) << row.arguments;
  }
}

TEST_F(SelectProbeTest, AClickInAGradientTakesItsClipGroup) {
  const CommandResult result = probe("--point 50,75");
  EXPECT_EQ(result.status, 0);
  // Only parts of the report are compared, so the test does not depend on how many steps the
  // gradient is drawn in. Searching backwards from position 0 can match only at the start, and the
  // blank after the 1 keeps out counts such as 12.
  EXPECT_EQ(result.output.rfind("count=1 ", 0), 0u) << result.output;
  EXPECT_NE(result.output.find(" fill=2 stroke=1 "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\nclip Path [20 60 120 90]\n"), std::string::npos) << result.output;
}

// Arguments that cannot be read end with status 2: none at all, too few numbers, two ways of
// choosing at once or an unknown option. Well-formed arguments for a page the file does not have
// end with 1.
TEST_F(SelectProbeTest, RefusesWhatItCannotRead) {
  for (const char* arguments : {"", "--point 1", "--rect 1,2,3", "--all --point 1,2", "--point 1,2 --frob"}) {
    EXPECT_EQ(probe(arguments).status, 2) << arguments;
  }
  EXPECT_EQ(runProbe("select " + shellQuote(file_.string()) + " --page 3 --all").status, 1);
}

}  // namespace
}  // namespace folvo::test
