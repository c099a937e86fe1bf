// The texts of the document's own page labels: Roman numerals, letters,
// and a label's prefix and number by its style.
#include "export/macros/page_labels.h"

#include <gtest/gtest.h>

namespace folvo::test {
namespace {

TEST(PageLabels, RomanNumeralsAndLetters) {
  const struct {
    int n;
    const char* roman;
  } romans[] = {{1, "i"}, {4, "iv"}, {9, "ix"}, {14, "xiv"}, {1999, "mcmxcix"}, {4000, "mmmm"}, {6000, "VI"},
                {9000, "IX"}, {2024, "mmxxiv"}, {-3, "iii"}};
  for (const auto& row : romans) EXPECT_EQ(romanNumeral(row.n), row.roman) << row.n;
  const struct {
    int n;
    const char* letters;
  } letters[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "BB"}, {53, "AAA"}, {0, ""}};
  for (const auto& row : letters) EXPECT_EQ(letterLabel(row.n), row.letters) << row.n;
}

}  // namespace
}  // namespace folvo::test
