// RTF's picture merge on hand-made files: markers replaced by the named
// picture's bytes in hexadecimal, the picture deleted; a file without
// markers rewritten unchanged; a broken marker, or a name that is not one
// of the job's pictures, fails and leaves the file and pictures as they
// were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_job.h"
#include "export/rtfstyle/rtf_pictures.h"
#include "export/rtfstyle/rtf_style.h"
#include "export/services/export_services.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Each test writes a small text to out.rtf in a scratch folder named after the running test, runs
// insertRtfImages over it and reads the folder back. A picture has to go through writePicture
// before the merge, since that both creates the file and enters its path in the toolkit's list of
// image names. SetUp joins the toolkit and starts ravlin before it touches that list or creates
// the job's progress.
class RtfMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(trvExportJoinToolkit(), 0);
    ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg();
    // The list is not a member of the fixture, so it is emptied here and again in TearDown;
    // otherwise a name from one test would still count in the next.
    trvClearImageNames();
    job_.progress = trvProgressCreate(1000);
    ASSERT_NE(job_.progress, nullptr);
  }
  void TearDown() override {
    trvProgressFree(job_.progress);
    trvClearImageNames();
    while (ravlinIsStarted()) ravlinTerm();
    trvJoinExportServices(nullptr);
    std::filesystem::remove_all(scratch_);
  }

  // A picture file the job wrote beside the text.
  void writePicture(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = scratch_ / name;
    writeFile(path, bytes);
    ASSERT_EQ(trvAddImageName(path.c_str()), 0);
  }

  static std::string marker(const std::string& name) { return kRtfPictureStart + name + kRtfPictureEnd; }

  int merge(const std::string& text) {
    writeFile(rtf(), text);
    return insertRtfImages(&job_, rtf().c_str(), -1, 100);
  }

  std::filesystem::path rtf() const { return scratch_ / "out.rtf"; }

  std::filesystem::path scratch_;
  ExportJob job_{};
};

TEST_F(RtfMergeTest, MarkersBecomeThePicturesBytes) {
  // The length 5 is needed because the first byte is zero and would end a plain C string. The
  // bytes also cover a leading zero digit and values above 7f, which must give two digits each: 00
  // 7f 80 ff 12.
  writePicture("_T_a01-01.png", std::string("\x00\x7f\x80\xff\x12", 5));
  writePicture("_T_a01-02.jpg", "AB");
  ASSERT_EQ(merge("{\\pict " + marker("_T_a01-01.png") + " }{\\pict " + marker("_T_a01-02.jpg") + "}"), 0)
      << trvGetErrorMsg();
  // Only the marker is replaced: the space before the first closing brace comes from the input.
  EXPECT_EQ(readFile(rtf()), "{\\pict 007f80ff12 }{\\pict 4142}");
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "_T_a01-01.png"));
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "_T_a01-02.jpg"));
  EXPECT_EQ(trvProgressGetDone(job_.progress), 100.0f);
}

TEST_F(RtfMergeTest, AFileWithoutMarkersStaysAsItIs) {
  // Holds only pieces of the marker bytes, so a match on part of a marker would alter the text.
  const std::string text = "{\\rtf1 plain \xa3 text with a lone \x2A\x24 and \xA3\x21\x21}";
  ASSERT_EQ(merge(text), 0) << trvGetErrorMsg();
  EXPECT_EQ(readFile(rtf()), text);
  EXPECT_EQ(trvProgressGetDone(job_.progress), 100.0f);
  ASSERT_EQ(merge(""), 0);
  EXPECT_EQ(readFile(rtf()), "");
}

TEST_F(RtfMergeTest, FailuresLeaveFileAndPicturesAsTheyWere) {
  writePicture("_T_a01-01.png", "PNG");
  writeFile(scratch_ / "other.png", "elsewhere");
  // The first case has a complete marker before the broken one, so its picture must survive a
  // failure found later in the text. In the second, other.png exists but was never registered, so
  // being in the folder is not enough.
  const struct {
    std::string text;
    int code;
    const char* message;
  } cases[] = {
      {"{" + marker("_T_a01-01.png") + "}{" + kRtfPictureStart + "_T_a01-02.png}", kErrNoSuchObject,
       "Cannot locate image footer tag within rtf"},
      {"{" + marker("other.png") + "}", kErrOpenFailed, "Cannot open image file"},
      {"{" + marker("../out.rtf") + "}", kErrOpenFailed, "Cannot open image file"},
      {"{" + marker("_T_a01-09.png") + "}", kErrOpenFailed, "Cannot open image file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(merge(c.text), c.code) << c.message;
    // Finding the message at position 0 compares its beginning only; whatever follows is left
    // open.
    EXPECT_EQ(std::string(trvGetErrorMsg()).rfind(c.message, 0), 0u) << trvGetErrorMsg();
    EXPECT_EQ(readFile(rtf()), c.text);
    EXPECT_EQ(readFile(scratch_ / "_T_a01-01.png"), "PNG");
    EXPECT_EQ(readFile(scratch_ / "other.png"), "elsewhere");
  }
}

TEST_F(RtfMergeTest, AMissingFileIsReported) {
  // Called directly because merge() would create the file first.
  EXPECT_EQ(insertRtfImages(&job_, (scratch_ / "none.rtf").c_str(), 0, 10), kErrOpenFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()).rfind("Cannot open rtf file '", 0), 0u) << trvGetErrorMsg();
}

}  // namespace
}  // namespace folvo::test
