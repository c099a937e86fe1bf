// The colour converters the document sets up when the toolkit starts: the
// CMYK profile of the data folder while a document is open.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_test_helpers.h"
#include "doc/colour/colour_convert.h"
#include "shell/sollex_doc.h"

namespace {

namespace fs = std::filesystem;

// The data folder is a setting of the whole process, so it is reset before the scratch folder
// goes; later tests would otherwise start with a folder of this one.
class DocumentColourProfiles : public folvo::test::AppScratchTest {
 protected:
  void TearDown() override {
    setUpToolkitData("");
    AppScratchTest::TearDown();
  }
  // Cyan through the converters in force.
  static float cyanGreen() {
    // Green tells the converters apart: the plain formula leaves it at 1.0 for pure cyan, while a
    // printing profile gives less.
    const float cmyk[4] = {1, 0, 0, 0};
    float rgb[3] = {};
    fpColourCMYKToRGBf(rgb, cmyk);
    return rgb[1];
  }
  folvo::test::ScriptedPrompt prompt;
};

TEST_F(DocumentColourProfiles, TheDataFoldersCmykProfileConvertsWhileADocumentIsOpen) {
  const fs::path profile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
  if (!fs::exists(profile)) GTEST_SKIP() << "no CMYK profile";
  fs::create_directories(dir / "data" / "profiles");
  // The system's profile stands in under the file name looked for in the data folder's profiles
  // directory.
  fs::copy_file(profile, dir / "data" / "profiles" / "USWebCoatedSWOP.icc");
  const fs::path file = folvo::test::appPagesBuilder({"/MediaBox [0 0 100 100]"}).write(dir / "page.pdf");
  EXPECT_FLOAT_EQ(cyanGreen(), 1.0f) << "the formula before";
  setUpToolkitData((dir / "data").string());
  {
    // The inner block ends the document's life before the last check, which needs the toolkit
    // stopped.
    CSollexVantaDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(file.string()), 0);
    EXPECT_LT(cyanGreen(), 0.9f) << "printed cyan is not pure";
  }
  EXPECT_FLOAT_EQ(cyanGreen(), 1.0f) << "the converters go with the toolkit";
}

TEST_F(DocumentColourProfiles, WithoutTheProfileDocumentsStillOpen) {
  // The data folder exists but has no profiles directory; opening still succeeds and the formula
  // stays in force.
  fs::create_directories(dir / "data");
  const fs::path file = folvo::test::appPagesBuilder({"/MediaBox [0 0 100 100]"}).write(dir / "page.pdf");
  setUpToolkitData((dir / "data").string());
  CSollexVantaDoc doc;
  ASSERT_EQ(doc.OnOpenDocument(file.string()), 0);
  EXPECT_FLOAT_EQ(cyanGreen(), 1.0f);
}

}  // namespace
