// Page-range texts: whatever parses formats into a text that parses into
// the same pairs, and the pages a range holds lie inside the document.
#include <string>
#include <vector>

#include "core/text/page_range.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

bool samePairs(const PageRange& a, const PageRange& b) {
  if (a.count != b.count || a.min != b.min || a.max != b.max) return false;
  for (int32_t i = 0; i < a.count; ++i)
    if (a.parts[i].first != b.parts[i].first || a.parts[i].last != b.parts[i].last) return false;
  return true;
}

}  // namespace

int fuzzPageRange(const uint8_t* data, size_t size) {
  folvo::fuzz::InputBytes in(data, size);
  const int32_t pageCount = in.word() % 2000;
  const std::string text(reinterpret_cast<const char*>(in.rest()), in.restSize());
  PageRange range{};
  if (pageRangeParse(&range, text.c_str()) != 0) return 0;
  // 24 pairs of two numbers of at most 11 characters each.
  char formatted[1024];
  if (pageRangeToText(formatted, sizeof formatted, &range) != 0) folvo::fuzz::checkFailed("a parsed range does not format");
  PageRange again{};
  if (pageRangeParse(&again, formatted) != 0 || !samePairs(range, again))
    folvo::fuzz::checkFailed("a formatted range reads back otherwise");
  std::vector<int32_t> pages(static_cast<size_t>(pageCount) + 1);
  const int32_t found = pageRangeCollect(&range, pageCount, pages.data(), pageCount);
  for (int32_t i = 0; i < found; ++i) {
    if (pages[static_cast<size_t>(i)] < 0 || pages[static_cast<size_t>(i)] >= pageCount ||
        !pageRangeContains(pages[static_cast<size_t>(i)], pageCount, &range))
      folvo::fuzz::checkFailed("a collected page is outside the document or the range");
  }
  return 0;
}
