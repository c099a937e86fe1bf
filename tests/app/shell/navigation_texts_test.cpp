// The navigation bar's texts: the zoom box's preset for a zoom, the page
// counter and the page size in each ruler unit.
#include "shell/navigation_texts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace {

// Zoom factors become percentages, with 1.0 as 100 %. The rounding differs by value: 0.8724 comes
// out as a whole 87 %, while 0.0833 and 0.125 keep their fractions as 8.33 % and 12.5 %. 31.98 has
// to stay 3198 % and not slip to the 3200 % of the largest case.
TEST(NavigationTexts, ZoomBoxShowsTheZoomItself) {
  struct Case {
    float zoom;
    const char* text;
  };
  const Case cases[] = {{1.0f, "100 %"},     {0.9999f, "100 %"},  {32.0f, "3200 %"}, {31.99f, "3199 %"},
                        {31.98f, "3198 %"},  {1.37f, "137 %"},    {0.0833f, "8.33 %"}, {1.5f, "150 %"},
                        {0.125f, "12.5 %"},  {0.8724f, "87 %"},   {0.05f, "5 %"},     {0.0f, "0 %"}};
  for (const Case& c : cases) EXPECT_EQ(zoomBoxText(c.zoom), c.text) << c.zoom;
  EXPECT_EQ(zoomPresetOf(1.0f), kZoomPresetActual);
  // -1 tells that no preset fits. A near miss counts as none too: 0.08 is refused although 0.0833
  // lies close by.
  EXPECT_EQ(zoomPresetOf(1.37f), -1);
  EXPECT_EQ(zoomPresetOf(0.08f), -1);
}

TEST(NavigationTexts, ZoomTypedIntoTheBox) {
  struct Case {
    const char* text;
    bool valid;
    float zoom;
  };
  // The percent sign and the blanks around the number are optional, but anything left over after
  // them refuses the whole text, be it a word or a second sign. Zero, negative numbers and 1e999,
  // which is too large for a float, are refused as well.
  const Case cases[] = {{"300", true, 3.0f},     {"300 %", true, 3.0f},   {"300%", true, 3.0f},
                        {" 12.5 % ", true, 0.125f}, {"8.33 %", true, 0.0833f}, {"3200 %", true, 32.0f},
                        {"", false, 0},           {"%", false, 0},          {"abc", false, 0},
                        {"300 x", false, 0},      {"0", false, 0},          {"-50", false, 0},
                        {"300 %%", false, 0},     {"1e999", false, 0}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a parser that reports success without writing the zoom
    // fails the comparison below.
    float zoom = -1;
    EXPECT_EQ(parseZoomBoxText(c.text, &zoom), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_NEAR(zoom, c.zoom, 1e-6) << c.text;
  }
}

TEST(NavigationTexts, PageCounter) {
  // The index counts from 0 and the text from 1, so index 32 of 33 is the last page. A count of 0
  // gives dashes instead of 1/0.
  EXPECT_EQ(pageCounterText(0, 33), "1/33");
  EXPECT_EQ(pageCounterText(32, 33), "33/33");
  EXPECT_EQ(pageCounterText(0, 0), "-/-");
}

TEST(NavigationTexts, PageSizeInEachUnitAndTurned) {
  struct Case {
    int unit;
    int rotation;
    const char* text;
  };
  // The size comes in points, 72 to the inch: 612 / 72 = 8.50 in, times 2.54 = 21.59 cm, and 612 /
  // 12 = 51.0 picas. Odd quarter turns swap the two sides, -90 just like 270. Unit 9 is not a
  // known one and falls back to points.
  const Case cases[] = {{2, 0, "612 x 792 pts"},     {2, 90, "792 x 612 pts"},  {2, 270, "792 x 612 pts"},
                        {2, 180, "612 x 792 pts"},   {2, -90, "792 x 612 pts"}, {0, 0, "8.50 x 11.00 in"},
                        {1, 0, "21.59 x 27.94 cm"},  {3, 0, "51.0 x 66.0 picas"}, {9, 0, "612 x 792 pts"}};
  for (const Case& c : cases) EXPECT_EQ(pageSizeText(612, 792, c.rotation, c.unit), c.text) << c.unit << " " << c.rotation;
}

TEST(NavigationTexts, DecimalPointWhateverTheLocale) {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because the string setlocale returns may be overwritten by the next call. A
  // failed call leaves the locale as it was, so the skip below has nothing to restore.
  const std::string saved = before ? before : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(pageSizeText(612, 792, 0, 0), "8.50 x 11.00 in");
  EXPECT_EQ(zoomBoxText(0.05f), "5 %");
  // The locale belongs to the whole process; left German, it would change how later tests format
  // numbers.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace

namespace {

TEST(NavigationTexts, SizeOfADocumentsPageTurnedAsShown) {
  setUpToolkitData("");
  CSollexVantaDoc doc;
  // Two pages of 200 by 100 points, the second turned a quarter.
  folvo::test::PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Rotate 90 >>")
      .trailer("/Root 1 0 R");
  const std::filesystem::path file = folvo::test::scratchDir("navigation-sizes") / "sizes.pdf";
  builder.write(file);
  ASSERT_EQ(doc.OnOpenDocument(file.string()), 0);
  EXPECT_EQ(documentPageSizeText(doc.GetFPDoc(), 0, 2), "200 x 100 pts");
  EXPECT_EQ(documentPageSizeText(doc.GetFPDoc(), 1, 2), "100 x 200 pts");
  // Pages count from 0, so index 2 is one past the end of this document. It gives an empty text,
  // as does a missing document on the next line.
  EXPECT_EQ(documentPageSizeText(doc.GetFPDoc(), 2, 2), "");
  EXPECT_EQ(documentPageSizeText(nullptr, 0, 2), "");
  doc.OnCloseDocument();
}

}  // namespace
