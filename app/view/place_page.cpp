/*
 * Accepts a page number only when the whole text is digits that fit an int: of 12 pages, "12"
 * gives 11 and "13" gives -1.
 */
#include "view/place_page.h"

#include <charconv>

int placePageIndex(const std::string& text, int pageCount) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return number >= 1 && number <= pageCount ? number - 1 : -1;
}
