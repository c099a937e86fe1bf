/*
 * Checks page ranges as text, as stored pairs and as lists of pages. Text counts pages from 1 and
 * the pairs from 0, with kPageRangeLastPage standing for #, which becomes a real page only when a
 * page count is given. The parser and pageRangeAdd fill a PageRange; formatting, the part getters,
 * collecting and checking then read it. Parsing accepts reversed, missing and too high pages, and
 * pageRangeCheck is where they are refused, so the same text can pass one test and fail another.
 */
#include "core/text/page_range.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/error_status.h"

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;
constexpr int32_t kLast = kPageRangeLastPage;

// Reads only the first count parts, so whatever lies beyond them in the record does not matter.
Pairs pairsOf(const PageRange& range) {
  Pairs pairs;
  for (int32_t i = 0; i < range.count; ++i) pairs.emplace_back(range.parts[i].first, range.parts[i].last);
  return pairs;
}

// Asks for pages one at a time, from two before the first to two past the end, so a page wrongly
// accepted outside the document shows up too.
std::vector<int32_t> held(const PageRange& range, int32_t pageCount) {
  std::vector<int32_t> pages;
  for (int32_t i = -2; i < pageCount + 2; ++i)
    if (pageRangeContains(i, pageCount, &range)) pages.push_back(i);
  return pages;
}

// Builds a list of single pages: components(3) gives 1,2,3.
std::string components(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "," : "") + std::to_string(i);
  return text;
}

}  // namespace

TEST(PageRange, TextsParseIntoPairsThatHoldTheirPages) {
  // A lone -1 stands for the whole document, and a missing number is stored as -1, which holds no
  // page. Numbers with too many digits end at 999999999. A reversed pair such as 5-2 is stored as
  // it came and holds nothing.
  const struct {
    const char* text;
    Pairs pairs;
    int32_t min, max;
    int32_t pageCount;
    std::vector<int32_t> pages;
  } rows[] = {
      {"1-3,7,10-#", {{0, 2}, {6, 6}, {9, kLast}}, 0, kLast, 12, {0, 1, 2, 6, 9, 10, 11}},
      {"-1", {{0, kLast}}, 0, kLast, 4, {0, 1, 2, 3}},
      {"#", {{kLast, kLast}}, kLast, kLast, 4, {3}},
      {"#-5", {{kLast, kLast}}, kLast, kLast, 7, {6}},
      {" 2 - 4 ", {{1, 3}}, 1, 3, 9, {1, 2, 3}},
      {"2- #", {{1, kLast}}, 1, kLast, 3, {1, 2}},
      {"5-2", {{4, 1}}, 4, 1, 9, {}},
      {"1,,3", {{0, 0}, {-1, -1}, {2, 2}}, -1, 2, 4, {0, 2}},
      {"", {{-1, -1}}, -1, 0, 4, {}},
      {"3-", {{2, -1}}, 2, 0, 4, {}},
      {"40", {{39, 39}}, 39, 39, 12, {}},
      {"99999999999", {{999999999, 999999999}}, kLast, 999999999, 3, {}},
      {"2-99999999999", {{1, 999999999}}, 1, 999999999, 3, {1, 2}},
      {"#", {{kLast, kLast}}, kLast, kLast, 0, {}},
  };
  for (const auto& row : rows) {
    PageRange range{};
    ASSERT_EQ(pageRangeParse(&range, row.text), 0) << row.text << ": " << trvGetErrorMsg();
    EXPECT_EQ(pairsOf(range), row.pairs) << row.text;
    // min is the smallest first and max the largest last, starting from kLast and 0. So 5-2 gives
    // min 4 and max 1, and 3- leaves max at 0 because its last is -1.
    EXPECT_EQ(range.min, row.min) << row.text;
    EXPECT_EQ(range.max, row.max) << row.text;
    EXPECT_EQ(held(range, row.pageCount), row.pages) << row.text;
  }
}

TEST(PageRange, JunkAndTooManyPartsFail) {
  // A failure keeps the parts read before it: the third of 1,2,a is refused with 2 stored, and the
  // twenty-fifth of 25 with 24.
  const struct {
    std::string text;
    int code;
    std::string message;
    size_t kept;  // pairs stored before the failure
  } rows[] = {
      {"3x", kErrSyntax, "Invalid range component '3x'\n", 0},
      {"1,2,a", kErrSyntax, "Invalid range component 'a'\n", 2},
      {components(25), kErrBufferTooSmall, "Range too complex", 24},
      {"1," + std::string(98, ' ') + "2", kErrBufferTooSmall, "Range too complex", 1},
  };
  for (const auto& row : rows) {
    PageRange range{};
    EXPECT_EQ(pageRangeParse(&range, row.text.c_str()), row.code) << row.text;
    EXPECT_EQ(trvGetErrorMsg(), row.message) << row.text;
    EXPECT_EQ(static_cast<size_t>(range.count), row.kept) << row.text;
  }
  PageRange range{};
  EXPECT_EQ(pageRangeParse(&range, components(24).c_str()), 0);
  EXPECT_EQ(range.count, 24);
  // Blanks count towards a component's length: these 98 characters pass, while the 99 in the table
  // above are refused. The parse also starts the record afresh, as the 24 parts stored before are
  // gone.
  EXPECT_EQ(pageRangeParse(&range, (std::string(97, ' ') + "2").c_str()), 0);
  EXPECT_EQ(pairsOf(range), (Pairs{{1, 1}}));
  EXPECT_EQ(pageRangeParse(nullptr, "1"), kErrInvalidArgument);
  EXPECT_EQ(pageRangeParse(&range, nullptr), kErrInvalidArgument);
}

TEST(PageRange, PairsFormatAsText) {
  // Each part needs room for one character beyond its text and terminator: 1-3 takes 3 + 1 bytes
  // but needs a size of 5. On failure the text keeps the parts that did fit, with their comma.
  const struct {
    Pairs pairs;
    std::size_t size;
    int code;
    std::string text;
  } rows[] = {
      {{{0, 0}, {4, kLast}}, 64, 0, "1,5-#"},
      {{{kLast, kLast}}, 64, 0, "#"},
      {{{0, 2}, {6, 6}, {9, kLast}}, 64, 0, "1-3,7,10-#"},
      {{}, 4, 0, ""},
      {{{0, 2}, {6, 6}}, 6, kErrBufferTooSmall, "1-3,"},
      {{{0, 2}}, 4, kErrBufferTooSmall, ""},
      {{{0, 2}}, 5, 0, "1-3"},
  };
  for (const auto& row : rows) {
    PageRange range{};
    for (const auto& [first, last] : row.pairs) ASSERT_EQ(pageRangeAdd(&range, first, last), 0);
    char text[64];
    EXPECT_EQ(pageRangeToText(text, row.size, &range), row.code) << row.text;
    EXPECT_EQ(std::string(text), row.text);
  }
  PageRange parsed{};
  // A round trip: the blanks around the parts are gone, and # comes back as #.
  ASSERT_EQ(pageRangeParse(&parsed, "2, 4-6 ,#"), 0);
  char text[32];
  ASSERT_EQ(pageRangeToText(text, sizeof text, &parsed), 0);
  EXPECT_EQ(std::string(text), "2,4-6,#");
}

TEST(PageRange, AddingStopsOneShortOfTheRecord) {
  PageRange range{};
  for (int i = 0; i < kPageRangeParts - 1; ++i) ASSERT_EQ(pageRangeAdd(&range, i, i), 0);
  // One slot is still free here, yet the part is refused, and count must stay as it was.
  EXPECT_EQ(pageRangeAdd(&range, 60, 60), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many parts to range");
  EXPECT_EQ(range.count, kPageRangeParts - 1);
  EXPECT_EQ(range.min, 0);  // min and max belong to the parser
  EXPECT_EQ(range.max, 0);
}

TEST(PageRange, PartGettersAnswerWithinTheRecord) {
  PageRange range{};
  ASSERT_EQ(pageRangeParse(&range, "3-#,5"), 0);
  // The getter counts last - first + 1 on the stored pair, without resolving #: with first 2, a
  // count of 999999 means kLast is 1000000.
  EXPECT_EQ(pageRangePartCount(&range, 0), 999999);
  EXPECT_EQ(pageRangePartFirst(&range, 0), 2);
  EXPECT_EQ(pageRangePartLast(&range, 0), kLast);
  EXPECT_EQ(pageRangePartCount(&range, 1), 1);
  // Two parts are stored, so -1 and 2 are the nearest indexes outside them.
  for (int32_t i : {-1, 2, 50}) {
    EXPECT_EQ(pageRangePartCount(&range, i), -1) << i;
    EXPECT_EQ(pageRangePartFirst(&range, i), -1) << i;
    EXPECT_EQ(pageRangePartLast(&range, i), -1) << i;
  }
  range.count = 1000;  // a damaged record reads no further than its parts
  EXPECT_EQ(pageRangePartFirst(&range, 60), -1);
}

TEST(PageRange, CollectedPagesFollowThePartsEachOnce) {
  // A page is listed where it is first named. In the first row 3 gives index 2, 1-4 adds 0, 1 and
  // 3 but not 2 again, and # adds 4. Reversed or too high parts add nothing, and a capacity of 2
  // cuts the list after two pages.
  const struct {
    const char* text;
    int32_t pageCount;
    int32_t capacity;
    std::vector<int32_t> pages;
  } rows[] = {
      {"3,1-4,#", 5, 5, {2, 0, 1, 3, 4}},
      {"2-#", 4, 4, {1, 2, 3}},
      {"4-2,9", 5, 5, {}},
      {"-1", 3, 2, {0, 1}},
      {"1,1,1", 3, 3, {0}},
      {"#", 0, 1, {}},
  };
  for (const auto& row : rows) {
    PageRange range{};
    ASSERT_EQ(pageRangeParse(&range, row.text), 0) << row.text;
    // -7 is no page index, so a slot that is counted but never written fails the comparison.
    std::vector<int32_t> pages(static_cast<size_t>(row.capacity) + 1, -7);
    const int32_t count = pageRangeCollect(&range, row.pageCount, pages.data(), row.capacity);
    pages.resize(static_cast<size_t>(count));
    EXPECT_EQ(pages, row.pages) << row.text;
  }
}

TEST(PageRange, CheckRefusesPartsReversedOutsideOrRepeated) {
  // Repeats are refused only when once is set. The message names the first offending part by its
  // zero-based pages after # is resolved, so # in a document of 0 pages reads -1, -1.
  const struct {
    const char* text;
    int32_t pageCount;
    int once;
    const char* message;  // null: accepted
  } rows[] = {
      {"1-3,#", 3, 0, nullptr},
      {"-1", 5, 1, nullptr},
      {"2-#", 2, 1, nullptr},
      {"3,1,3,1", 3, 0, nullptr},
      {"3,1,3,1", 3, 1, "Invalid page range - 2, 2"},
      {"1-3,2", 4, 1, "Invalid page range - 1, 1"},
      {"3-1", 5, 0, "Invalid page range - 2, 0"},
      {"1,2,3,4", 3, 0, "Invalid page range - 3, 3"},
      {"2-9", 3, 0, "Invalid page range - 1, 8"},
      {"1,,2", 3, 0, "Invalid page range - -1, -1"},
      {"#", 0, 0, "Invalid page range - -1, -1"},
  };
  for (const auto& row : rows) {
    PageRange range{};
    ASSERT_EQ(pageRangeParse(&range, row.text), 0) << row.text;
    // The status outlives a call, so an old message could otherwise pass for a new one.
    trvClearError();
    const int rc = pageRangeCheck(&range, row.pageCount, row.once);
    if (!row.message) {
      EXPECT_EQ(rc, 0) << row.text;
      continue;
    }
    EXPECT_EQ(rc, kErrOutOfRange) << row.text;
    EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.text;
  }
  PageRange empty{};
  // A record without parts is refused as well, whatever the page count.
  EXPECT_EQ(pageRangeCheck(&empty, 3, 0), kErrOutOfRange);
}
