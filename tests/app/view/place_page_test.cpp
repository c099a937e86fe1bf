/*
 * Checks that a typed page number becomes a zero-based index only if it is plain digits within the
 * file's seven pages, and -1 otherwise.
 */
#include "view/place_page.h"

#include <gtest/gtest.h>

namespace {

TEST(PlacePageChoice, OnlyPagesOfTheFile) {
  const struct {
    const char* text;
    int index;
  } rows[] = {{"1", 0}, {"7", 6}, {"0", -1}, {"8", -1}, {"", -1}, {"-1", -1}, {"2a", -1},
              {" 3", -1}, {"99999999999999999999", -1}, {"007", 6}};
  for (const auto& row : rows) EXPECT_EQ(placePageIndex(row.text, 7), row.index) << row.text;
}

}  // namespace
