/*
 * Checks what the page dialogs accept: page fields, page ranges for delete, extract, rotate and
 * crop, the target of a re-order, and the page of Go to Page. The range and re-order checks answer
 * with a code, leave an error text behind and show a message, which a ScriptedPrompt collects so
 * that the tests can count and read it. Go to Page works differently: it returns its message as
 * text and hands the page back through a pointer. The fixed rotation lines and window keys are
 * compared word for word.
 */
#include "shell/page_range_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "app_test_helpers.h"
#include "core/base/error_status.h"

namespace {

// Fills in just the kind and the page count; whatever else the question holds keeps its default.
PageRangeQuestion questionOf(PageRangeKind kind, int pageCount) {
  PageRangeQuestion question;
  question.kind = kind;
  question.pageCount = pageCount;
  return question;
}

TEST(PageRangeRules, PageFieldsMustBeNumbers) {
  // A field that cannot be used reads as 0, which no page has, so 0 serves as the refusal. Digits
  // followed by a letter are refused whole: "2a" does not become 2. A leading blank does no harm.
  const struct {
    const char* text;
    int number;
  } cases[] = {{"3", 3}, {" 12", 12}, {"", 0}, {"2a", 0}, {"abc", 0}, {"ii", 0}, {"0", 0}};
  for (const auto& c : cases) EXPECT_EQ(readPageNumber(c.text), c.number) << c.text;
}

TEST(PageRangeRules, RangesOfAFivePageDocument) {
  folvo::test::ScriptedPrompt prompt;
  const struct {
    PageRangeKind kind;
    int first, last;
    bool allPages;
    bool accepted;
  } cases[] = {
      {PageRangeKind::Delete, 1, 5, false, false},  // every page
      {PageRangeKind::Delete, 2, 5, false, true},
      {PageRangeKind::Extract, 1, 5, false, true},
      {PageRangeKind::Extract, 0, 2, false, false},
      {PageRangeKind::Extract, 2, 6, false, false},
      {PageRangeKind::Rotate, 4, 3, false, false},
      {PageRangeKind::Rotate, 0, 0, true, true},  // every page: the fields are not read
      {PageRangeKind::Crop, 0, 0, true, true},
      {PageRangeKind::Delete, 0, 0, true, false},  // Delete offers no "All pages"
  };
  // Counted from the codes returned, so that the number of messages is held against the refusals
  // that took place: five of the nine cases.
  int refused = 0;
  for (const auto& c : cases) {
    PageRangeAnswer answer{c.first, c.last, 0};
    answer.allPages = c.allPages;
    const int rc = checkPageRange(questionOf(c.kind, 5), answer);
    // Deleting pages 1 to 5 of five would leave none and is refused, while extracting the same
    // range is fine.
    EXPECT_EQ(rc, c.accepted ? 0 : kErrOutOfRange) << static_cast<int>(c.kind) << " " << c.first << "-" << c.last;
    if (rc) {
      ++refused;
      EXPECT_STREQ(trvGetErrorMsg(), "Page Range");
    }
  }
  // One message for each refusal and none for an accepted range.
  ASSERT_EQ(static_cast<int>(prompt.messages.size()), refused);
  EXPECT_EQ(prompt.messages[0].text, "Please enter a valid page range");
}

// Re-order on five pages: the pages moved and the target must lie in the
// document, the target outside the pages moved; every page moved passes
// (nothing then moves), its target unread.
TEST(PageRangeRules, ReorderTargetsOfAFivePageDocument) {
  folvo::test::ScriptedPrompt prompt;
  const struct {
    ReorderAnswer answer;
    int rc;
    const char* error;
  } cases[] = {
      {{3, 4, 5, false}, 0, ""},
      {{3, 4, 4, false}, kErrOutOfRange, "Page Range Invalid"},
      {{3, 4, 3, true}, kErrOutOfRange, "Page Range Invalid"},
      {{3, 4, 2, true}, 0, ""},
      {{1, 5, 0, false}, 0, ""},
      {{0, 2, 4, false}, kErrOutOfRange, "Page Range"},
      {{2, 6, 1, false}, kErrOutOfRange, "Page Range"},
      {{4, 3, 1, false}, kErrOutOfRange, "Page Range"},
      {{2, 2, 6, false}, kErrOutOfRange, "Page Range"},
      {{2, 2, 0, true}, kErrOutOfRange, "Page Range"},
  };
  for (const auto& c : cases) {
    // The prompt keeps its messages from case to case; without the clearing, the counts below
    // would include those of earlier rows.
    prompt.messages.clear();
    const ReorderAnswer& a = c.answer;
    const std::string shown = std::to_string(a.first) + "-" + std::to_string(a.last) + " to " + std::to_string(a.target);
    EXPECT_EQ(checkReorder(5, a), c.rc) << shown;
    if (!c.rc) {
      EXPECT_TRUE(prompt.messages.empty()) << shown;
      // The error text is read after a refusal only, since success is not expected to set it.
      continue;
    }
    EXPECT_STREQ(trvGetErrorMsg(), c.error) << shown;
    // Stops the test here if there is no message, because the next line reads the first one.
    ASSERT_EQ(prompt.messages.size(), 1u) << shown;
    // Two refusals have to be told apart. Pages or a target outside the document, such as 2-2 to
    // 6, give the plain range message; a target among the pages moved, such as 3-4 to 4, gives the
    // one about the location.
    EXPECT_EQ(prompt.messages[0].text, std::string(c.error) == "Page Range" ? "Please enter a valid page range"
                                                                           : "Unable To reorder Page/s\nLocation is in the page ranges")
        << shown;
  }
  // Pages 1 to 5 are the whole document, whatever the target; 1 to 4 leave page 5 out.
  EXPECT_TRUE(reordersEveryPage(5, {1, 5, 3, false}));
  EXPECT_FALSE(reordersEveryPage(5, {1, 4, 5, false}));
}

TEST(PageRangeRules, RotationLinesAndWindowKeys) {
  EXPECT_STREQ(currentRotationText(0), "Current Page Rotation:\t0 degrees");
  EXPECT_STREQ(currentRotationText(1), "Current Page Rotation\t90 degrees");
  EXPECT_STREQ(currentRotationText(2), "Current Page Rotation:\t180 degrees");
  EXPECT_STREQ(currentRotationText(3), "Current Page Rotation\t270 degrees");
  // The number counts quarter turns from 0 to 3; any other, here 7, takes the line for 0 degrees.
  EXPECT_STREQ(currentRotationText(7), "Current Page Rotation:\t0 degrees");
  EXPECT_STREQ(pageRangeWindowKey(PageRangeKind::Delete), "DeletePageDialog");
  EXPECT_STREQ(pageRangeWindowKey(PageRangeKind::Extract), "ExtractPageDialog");
  EXPECT_STREQ(pageRangeWindowKey(PageRangeKind::Rotate), "RotatePageDialog");
  EXPECT_STREQ(pageRangeWindowKey(PageRangeKind::Crop), "CropPageDialog");
}

}  // namespace

namespace {

// Go to Page on a document of 12 pages: what OK takes, and the message
// that keeps the dialog open.
TEST(PageRangeRules, GoToPageTakesOnlyAPageOfTheDocument) {
  // Text that is no number and a number outside the document get different messages. -2 and the
  // twenty-digit value count as numbers, so they are told the limits, while blanks alone are
  // treated like an empty field.
  const struct {
    const char* text;
    int page;  // 0: refused
    const char* message;
  } cases[] = {
      {"1", 1, ""},
      {"12", 12, ""},
      {" 7 ", 7, ""},
      {"0", 0, "Enter an integer between 1 and 12."},
      {"13", 0, "Enter an integer between 1 and 12."},
      {"99999999999999999999", 0, "Enter an integer between 1 and 12."},
      {"", 0, "Please enter a number."},
      {"  ", 0, "Please enter a number."},
      {"3a", 0, "Please enter a number."},
      {"-2", 0, "Enter an integer between 1 and 12."},
  };
  for (const auto& c : cases) {
    // Set anew for each case, so the page of an earlier accepted row cannot pass for this one's.
    // After a refusal it must still be 0.
    int page = 0;
    EXPECT_EQ(checkGoToPage(c.text, 12, &page), c.message) << '"' << c.text << '"';
    EXPECT_EQ(page, c.page) << '"' << c.text << '"';
  }
}

}  // namespace
