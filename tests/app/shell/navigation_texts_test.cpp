// The navigation bar's texts: the zoom box's preset for a zoom, the page
// counter and the page size in each ruler unit.
#include "shell/navigation_texts.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(NavigationTexts, ZoomShowsTheLargestPresetNotAboveIt) {
  struct Case {
    float zoom;
    const char* text;
  };
  const Case cases[] = {{1.0f, "100 %"},    {0.9999f, "50 %"},  {32.0f, "3200 %"}, {31.99f, "3200 %"},
                        {31.98f, "1600 %"}, {1.37f, "125 %"},   {0.0833f, "8.33 %"}, {1.5f, "150 %"},
                        {0.125f, "12.5 %"}, {100.0f, "3200 %"}, {0.05f, "5 %"},     {0.0f, "0 %"}};
  for (const Case& c : cases) EXPECT_EQ(zoomBoxText(c.zoom), c.text) << c.zoom;
  EXPECT_EQ(zoomPresetIndex(1.0f), kZoomPresetActual);
  EXPECT_EQ(zoomPresetIndex(0.08f), -1);
  EXPECT_EQ(zoomPresetIndex(-1.0f), -1);
}

TEST(NavigationTexts, PageCounter) {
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
  const Case cases[] = {{2, 0, "612 x 792 pts"},     {2, 90, "792 x 612 pts"},  {2, 270, "792 x 612 pts"},
                        {2, 180, "612 x 792 pts"},   {2, -90, "792 x 612 pts"}, {0, 0, "8.50 x 11.00 in"},
                        {1, 0, "21.59 x 27.94 cm"},  {3, 0, "51.0 x 66.0 picas"}, {9, 0, "612 x 792 pts"}};
  for (const Case& c : cases) EXPECT_EQ(pageSizeText(612, 792, c.rotation, c.unit), c.text) << c.unit << " " << c.rotation;
}

TEST(NavigationTexts, DecimalPointWhateverTheLocale) {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before ? before : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(pageSizeText(612, 792, 0, 0), "8.50 x 11.00 in");
  EXPECT_EQ(zoomBoxText(0.05f), "5 %");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
