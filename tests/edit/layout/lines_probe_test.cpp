// fvprobe lines: a page's text as text-layout lines, galley by galley, and
// the page saved once its text is exploded and placed again.
#include <gtest/gtest.h>

#include <string>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

class LinesProbeTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    file_ = dir_ / "page.pdf";
    writeFile(file_, parsePageBuilder("10 0 R", "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>")
                         .stream(10, "<< >>",
                                 "BT /F1 12 Tf 20 70 Td (A first line) Tj 0 -14 Td [(of) -1000 (text)] TJ ET\n"
                                 "BT /F1 8 Tf 130 20 Td (Apart) Tj ET\n")
                         .build());
  }

  std::filesystem::path file_;
};

TEST_F(LinesProbeTest, PrintsEachLineOfEachGalley) {
  const CommandResult result = runProbe("lines " + shellQuote(file_.string()) + " --page 1");
  EXPECT_EQ(result.status, 0) << result.output;
  // The second line's words stand apart by a number of the TJ array: a
  // blank is made after "of". Boxes run from a tenth below the descent to
  // the ascent.
  EXPECT_EQ(result.output,
            "1 1 [20 65.9488 72.68001 82] size=12 A first line\n"
            "1 2 [20 51.9488 61.352005 68] size=12 of text\n"
            "2 1 [130 17.2992 149.12 28] size=8 Apart\n");
}

TEST_F(LinesProbeTest, TheExplodedPageSavesWithItsText) {
  const std::filesystem::path out = dir_ / "out.pdf";
  const CommandResult result =
      runProbe("lines " + shellQuote(file_.string()) + " --page 1 --explode-save " + shellQuote(out.string()));
  ASSERT_EQ(result.status, 0) << result.output;
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  const auto before = pageTexts(file_);
  const auto after = pageTexts(out);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(*after, *before);
}

TEST_F(LinesProbeTest, RefusesAMissingPage) {
  EXPECT_NE(runProbe("lines " + shellQuote(file_.string())).status, 0);
  EXPECT_NE(runProbe("lines " + shellQuote(file_.string()) + " --page 2").status, 0);
}

}  // namespace
}  // namespace folvo::test
