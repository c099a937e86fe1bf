/*
 * Builds font lists and checks their contents, order and command numbers. The document tests write
 * a small PDF into the scratch directory, open it through the fixture and compare the menu items
 * and dialog entries made from its font dictionaries. The last test needs no document: it passes
 * one item list and one next number through successive additions, so its later checks depend on
 * the earlier ones.
 */
#include "view/font_menu.h"

#include <gtest/gtest.h>

#include "shell/app_test_helpers.h"

namespace {

class FontMenuTest : public folvo::test::AppDocumentTest {};

// Two pages naming Helvetica through two dictionaries and Times on the
// second: each name once, sorted, then the separator.
TEST_F(FontMenuTest, DocumentFontsOnceEachThenTheSeparator) {
  const std::string page = "/MediaBox [0 0 200 200] /Contents 9 0 R";
  // The key F1 means Helvetica on the first page and Times-Roman on the second, so the lists have
  // to go by /BaseFont, not by the resource key.
  const auto file = folvo::test::appPagesBuilder({page + " /Resources << /Font << /F1 10 0 R >> >>",
                                                  page + " /Resources << /Font << /F1 11 0 R /F2 12 0 R >> >>"})
                        .object(9, "<< /Length 0 >>\nstream\n\nendstream")
                        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                        .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>")
                        .object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                        .write(dir / "fonts.pdf");
  OpenDocument(file);
  const std::vector<FontMenuItem> items = fontMenuItems(doc->GetFPDoc(), false);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].command, 10000);
  EXPECT_EQ(items[0].name, "Helvetica");
  EXPECT_EQ(items[1].command, 10001);
  EXPECT_EQ(items[1].name, "Times-Roman");
  // The separator uses up a command number like a font does: two names take 10000 and 10001, and
  // it takes 10002.
  EXPECT_EQ(items[2].command, 10002);
  EXPECT_TRUE(items[2].name.empty());
  // The format dialogs' font list keeps the repeat, after its any entry.
  const std::vector<std::string> entries = fontComboEntries(doc->GetFPDoc(), "Any", false);
  // Only a lower bound, as installed fonts follow the separator. It is an ASSERT because the range
  // of five entries below would otherwise run past the end.
  ASSERT_GE(entries.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 5),
            (std::vector<std::string>{"Any", "Helvetica", "Helvetica", "Times-Roman", kFontListSeparator}));
  // The flag moves the extra entry from the front to the back, so the total stays the same.
  const std::vector<std::string> atEnd = fontComboEntries(doc->GetFPDoc(), "Unchanged", true);
  EXPECT_EQ(atEnd.front(), "Helvetica");
  EXPECT_EQ(atEnd.back(), "Unchanged") << "after the installed fonts";
  EXPECT_EQ(atEnd.size(), entries.size());
}

TEST_F(FontMenuTest, NoFontsNoItems) {
  OpenDocument(folvo::test::appPagesBuilder({"/MediaBox [0 0 200 200]"}).write(dir / "plain.pdf"));
  EXPECT_TRUE(fontMenuItems(doc->GetFPDoc(), false).empty());
  EXPECT_TRUE(fontMenuItems(nullptr, true).empty());
  EXPECT_EQ(fontComboEntries(nullptr, "Any", false), std::vector<std::string>{"Any"}) << "no separator";
}

// A font chosen elsewhere moves to the top with its own number, a new name
// comes in there with the next number; the check goes to the first item of
// the name.
TEST(FontMenuItems, AChosenFontGoesToTheTopAndTheFirstOfANameIsChecked) {
  std::vector<FontMenuItem> items = {{10000, "Helvetica"}, {10001, "Times-Roman"}, {10002, ""}, {10003, "Arial"},
                                     {10004, "Helvetica"}};
  // The next number is one past 10004, the last and highest in the list.
  int next = nextFontMenuCommand(items);
  EXPECT_EQ(next, 10005);
  // Arial moves from index 3 to 0 and keeps 10003. The count stays 5 and `next` is not used up,
  // which is why DejaVu Sans gets 10005 below.
  EXPECT_TRUE(addFontMenuItem(&items, "Arial", &next));
  EXPECT_EQ(items[0].command, 10003);
  EXPECT_EQ(items[0].name, "Arial");
  EXPECT_EQ(items[1].name, "Helvetica");
  EXPECT_EQ(items.size(), 5u);
  EXPECT_FALSE(addFontMenuItem(&items, "Arial", &next)) << "already at the top";
  EXPECT_TRUE(addFontMenuItem(&items, "DejaVu Sans", &next));
  EXPECT_EQ(items[0].command, 10005);
  EXPECT_EQ(next, 10006);
  const std::string helvetica = "Helvetica", missing = "Courier", none;
  // The list is now DejaVu Sans, Arial, Helvetica, Times-Roman, the separator and Helvetica again,
  // so the name stands at 2 and 5.
  EXPECT_EQ(checkedFontMenuItem(items, &helvetica), 2) << "the first Helvetica";
  EXPECT_EQ(checkedFontMenuItem(items, &missing), -1);
  EXPECT_EQ(checkedFontMenuItem(items, &none), -1) << "mixed fonts check nothing";
  EXPECT_EQ(checkedFontMenuItem(items, nullptr), -1);
  // Courier is not in the list and would need a new number, but this one is already past the last
  // allowed.
  int spent = kLastFontCommand + 1;
  EXPECT_FALSE(addFontMenuItem(&items, "Courier", &spent)) << "no number left";
}

}  // namespace
