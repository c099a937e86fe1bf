// Reading fonts.dir, the index of the built-in fonts folder: the fields of
// each line, the lines passed over, and the errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "fonts/match/font_dir.h"
#include "support/file_io.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

class FontDir : public testing::Test {
 protected:
  void SetUp() override { dir_ = scratchDir("fontdir"); }
  void TearDown() override {
    fpBuiltInFontsClear(&fonts_);
    std::filesystem::remove_all(dir_);
  }
  int read(const std::string& text) {
    fpBuiltInFontsClear(&fonts_);
    writeFile(dir_ / "fonts.dir", text);
    trvClearError();
    return fpReadFontsDir(&fonts_, dir_.c_str());
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (int32_t k = 0; k < fonts_.count; ++k) names.push_back(fonts_.entries[k].file);
    return names;
  }

  std::filesystem::path dir_;
  BuiltInFonts fonts_ = {};
};

TEST_F(FontDir, EachLineGivesItsFileFamilyWeightSlantAndSetwidth) {
  ASSERT_EQ(read("2\n"
                 "sans3.pfb -foundry-My Sans-Bold-i-normal--0-0-0-0-p-0-iso8859-1\n"
                 "Courier-BoldOblique.pfb -urw-courier-bold-O-Condensed--0-0-0-0-m-0-iso8859-1\n"),
            0);
  ASSERT_EQ(fonts_.count, 2);
  const BuiltInFont& sans = fonts_.entries[0];
  EXPECT_STREQ(sans.file, "sans3.pfb");
  EXPECT_STREQ(sans.family, "mysans");
  EXPECT_STREQ(sans.weight, "bold");
  EXPECT_EQ(sans.upright, 0);
  EXPECT_STREQ(sans.setwidth, "normal");
  EXPECT_EQ(sans.rawFont, nullptr);
  // File names may hold "-": the name ends at the blank.
  const BuiltInFont& courier = fonts_.entries[1];
  EXPECT_STREQ(courier.file, "Courier-BoldOblique.pfb");
  EXPECT_STREQ(courier.family, "courier");
  EXPECT_EQ(courier.upright, 0);
  EXPECT_STREQ(courier.setwidth, "condensed");
}

TEST_F(FontDir, UprightUnlessTheSlantStartsWithIOrO) {
  ASSERT_EQ(read("4\n"
                 "a.pfb -x-a-medium-r-normal--0\n"
                 "b.pfb -x-b-medium-i-normal--0\n"
                 "c.pfb -x-c-medium-o-normal--0\n"
                 "d.pfb -x-d-medium-ri-normal--0\n"),
            0);
  ASSERT_EQ(fonts_.count, 4);
  EXPECT_EQ(fonts_.entries[0].upright, 1);
  EXPECT_EQ(fonts_.entries[1].upright, 0);
  EXPECT_EQ(fonts_.entries[2].upright, 0);
  EXPECT_EQ(fonts_.entries[3].upright, 1);
}

// A file name must name a file inside the folder; a line must hold the
// fields up to the setwidth. Others are passed over, the rest still read.
TEST_F(FontDir, LinesThatNameNoPlainFileOrLackFieldsArePassedOver) {
  ASSERT_EQ(read("7\n"
                 "../escape.pfb -x-times-medium-r-normal--0\n"
                 "/etc/passwd -x-times-medium-r-normal--0\n"
                 ".hidden.pfb -x-times-medium-r-normal--0\n"
                 "short.pfb -x-times-medium\n"
                 "nodescription.pfb\n"
                 "-x-times-medium-r-normal--0\n"
                 "good.pfb -x-times-medium-r-normal--0\n"),
            0);
  EXPECT_EQ(files(), std::vector<std::string>{"good.pfb"});
}

TEST_F(FontDir, TheCountLimitsTheEntries) {
  ASSERT_EQ(read("1\na.pfb -x-a-medium-r-normal--0\nb.pfb -x-b-medium-r-normal--0\n"), 0);
  EXPECT_EQ(files(), std::vector<std::string>{"a.pfb"});
  // A count above the lines there are gives the lines there are.
  ASSERT_EQ(read("1000000000\na.pfb -x-a-medium-r-normal--0\n"), 0);
  EXPECT_EQ(files(), std::vector<std::string>{"a.pfb"});
}

TEST_F(FontDir, ACountOfZeroOrAMissingFileIsAnError) {
  for (const char* text : {"0\na.pfb -x-a-medium-r-normal--0\n", "-3\n", "none\n", ""}) {
    EXPECT_EQ(read(text), kErrUnexpectedFormat) << text;
    EXPECT_STREQ(trvGetErrorMsg(), "Font directory scanning not implemented");
    EXPECT_EQ(fonts_.count, 0);
  }
  BuiltInFonts none = {};
  EXPECT_EQ(fpReadFontsDir(&none, (dir_ / "missing").c_str()), kErrOpenFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()), (dir_ / "missing" / "fonts.dir").string());
}

}  // namespace
