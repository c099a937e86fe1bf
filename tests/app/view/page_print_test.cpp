#include "view/page_print.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/error_status.h"
#include "shell/app_test_helpers.h"
#include "shell/sollex_doc.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "view/win_device.h"

namespace {

TEST(PrintPlacementTest, FittedAndCentred) {
  // A letter page on a wide area is limited by the height, on a tall one by the width.
  PrintPlacement place = printPlacement(2000, 1000, 612, 792);
  EXPECT_EQ(place.height, 1000);
  EXPECT_EQ(place.width, 772);
  EXPECT_EQ(place.left, (2000 - 772) / 2);
  EXPECT_EQ(place.top, 0);
  place = printPlacement(612, 2000, 612, 792);
  EXPECT_EQ(place.width, 612);
  EXPECT_EQ(place.height, 792);
  EXPECT_EQ(place.top, (2000 - 792) / 2);
  place = printPlacement(100, 100, 0, 0);
  EXPECT_GE(place.width, 0);
}

class Printing : public folvo::test::AppScratchTest {};

TEST_F(Printing, PicturesOfPagesAndTheirPermission) {
  folvo::test::ScriptedPrompt prompt;
  setUpToolkitData("");
  winRegisterDevice();
  const std::filesystem::path file = folvo::test::fixture("app/two-pages.pdf");
  {
    CSollexVantaDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(file.string()), 0);
    EXPECT_TRUE(documentAllowsPrinting(doc.GetFPDoc()));
    for (int page = 0; page < 2; ++page) {
      PagePicture picture(0, 0);
      const int rc = renderPrintPicture(doc.GetFPDoc(), page, 306, 1000, &picture);
      EXPECT_TRUE(rc == 0 || rc == kErrNotAvailable) << trvGetErrorMsg();
      EXPECT_EQ(picture.width(), 306);
      EXPECT_EQ(picture.height(), 396);
      EXPECT_EQ(picture.at(0, 0).r, 255);  // paper, not workspace
    }
  }
  EXPECT_FALSE(documentAllowsPrinting(nullptr));
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "no qpdf";
  const std::filesystem::path locked = dir / "no-print.pdf";
  ASSERT_EQ(folvo::test::runCommand("qpdf --allow-weak-crypto --encrypt '' owner 128 --print=none -- " +
                                    folvo::test::shellQuote(file.string()) + " " + folvo::test::shellQuote(locked.string()))
                .status,
            0);
  CSollexVantaDoc doc;
  ASSERT_EQ(doc.OnOpenDocument(locked.string()), 0);
  EXPECT_FALSE(documentAllowsPrinting(doc.GetFPDoc()));
}

}  // namespace
