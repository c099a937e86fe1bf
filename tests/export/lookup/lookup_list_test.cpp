// Lookup lists: reading files, and finding keys at word starts.
#include "export/lookup/lookup_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export_record.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Frees through lookupListFree, so a failed ASSERT_*, which returns from the test at once, still
// releases the list.
struct ListDeleter {
  void operator()(LookupList* list) const { lookupListFree(list); }
};
using ListPtr = std::unique_ptr<LookupList, ListDeleter>;

class LookupLists : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = scratchDir("LookupLists"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string file(const std::string& bytes, const std::string& name = "list.txt") {
    writeFile(dir_ / name, bytes);
    return (dir_ / name).string();
  }

  // What `text` finds: "<replacement>@start-end", or "none".
  static std::string found(const LookupList* list, const std::u16string& text, int allPositions = 0) {
    int start = -1;
    int end = -1;
    const char16_t* replacement = lookupListFind(text.c_str(), list, allPositions, &start, &end);
    if (!replacement) return "none";
    return utf8(replacement) + "@" + std::to_string(start) + "-" + std::to_string(end);
  }

  std::filesystem::path dir_;
};

TEST_F(LookupLists, WindowsLineEndsAndBlankLinesGiveOneEntryPerLine) {
  // A lone \r ends a line as \r\n does, empty lines give no entry, and "last" counts without a
  // line end of its own, which makes five.
  ListPtr list(lookupListRead(file("\r\n  \t\r\nfirst:1\r\n\r\n\r\nsecond\r\n\tthird:3\rlast").c_str()));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count, 5);
  const char16_t* expected[] = {u"  \t", u"first:1", u"second", u"third:3", u"last"};
  // Control characters after a line end go, blanks stay.
  EXPECT_EQ(utf8(list->lines[0]), "  \t");
  for (int i = 1; i < 5; ++i) EXPECT_EQ(utf8(list->lines[i]), utf8(expected[i]));
}

TEST_F(LookupLists, SortedByKeyIgnoringCase) {
  ListPtr list(lookupListLoad(file("pear:1\nApple:2\napp:3\nBanana\n\u00e9\n").c_str()));
  ASSERT_TRUE(list);
  std::string order;
  for (int i = 0; i < list->count; ++i) order += utf8(list->lines[i]) + ";";
  // A key sorts before a longer one that it begins, so "app" precedes "Apple". The accented letter
  // is two bytes in the file, C3 A9; each becomes a unit of its own, and utf8 writes those two
  // units as four bytes.
  EXPECT_EQ(order, "app:3;Apple:2;Banana;pear:1;\xc3\x83\xc2\xa9;");
}

TEST_F(LookupLists, WholeWordsAtWordStartsWithPlurals) {
  // The end is exclusive and leaves out a plural s that the key lacks: "colour" in "the colours,"
  // fills units 4 to 9, hence 4-10. The key "apples" also takes the singular at the end of the
  // text, but not before "pie". "fish" has no colon and is its own replacement.
  ListPtr list(lookupListLoad(file("colour:color\nneighbour:neighbor\nfish\napples:pommes\nIN:inch\n").c_str()));
  ASSERT_TRUE(list);
  const struct {
    std::u16string text;
    std::string expected;
  } cases[] = {
      {u"Colour chart", "color@0-6"},
      {u"the colours,", "color@4-10"},
      {u"  (Neighbours)", "neighbor@3-12"},
      {u"colourful", "none"},
      {u"discolour", "none"},
      {u"a fish.", "fish@2-6"},
      {u"one apple", "pommes@4-9"},
      {u"apple pie", "none"},
      {u"in", "inch@0-2"},
      {u"x", "none"},
      {u"the colour/shade", "color@4-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(found(list.get(), c.text), c.expected) << utf8(c.text);
}

TEST_F(LookupLists, SlashesInKeysKeepWordsTogether) {
  // One key with a slash changes how the whole list is searched: "colour/shade" is now a single
  // word, so "colour" no longer matches at its start as it does in the test above.
  ListPtr list(lookupListLoad(file("colour:color\nand/or:or\n").c_str()));
  ASSERT_TRUE(list);
  EXPECT_EQ(found(list.get(), u"the colour/shade"), "none");
  EXPECT_EQ(found(list.get(), u"this and/or that"), "or@5-11");
  EXPECT_EQ(found(list.get(), u"colour shade"), "color@0-6");
}

TEST_F(LookupLists, AllPositionsPreferCapitals) {
  // Without allPositions the first match in the text is taken. With it the matches compete by
  // their capitals: UK at 19 beats Nato at 10, which beats paris at 0.
  ListPtr list(lookupListLoad(file("nato:N\nuk:U\nparis:P\n").c_str()));
  ASSERT_TRUE(list);
  EXPECT_EQ(found(list.get(), u"paris and Nato and UK"), "P@0-5");
  EXPECT_EQ(found(list.get(), u"paris and Nato and UK", 1), "U@19-21");
  EXPECT_EQ(found(list.get(), u"paris and Nato", 1), "N@10-14");
  EXPECT_EQ(found(list.get(), u"NATO or UK", 1), "N@0-4") << "the earlier wins a tie";
  EXPECT_EQ(utf8(lookupListFindBest(u"paris or Nato", list.get())), "N");
}

TEST_F(LookupLists, MissingFileFailsWithTheSystemsReason) {
  const std::string path = (dir_ / "absent.txt").string();
  EXPECT_EQ(lookupListLoad(path.c_str()), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  // The reason is the system's own text, so this wording depends on the platform's C library.
  EXPECT_EQ(std::string(trvGetErrorMsg()), "Failed to open " + path + " - No such file or directory");
}

class LookupInRecord : public ExportRecordTest {};

TEST_F(LookupInRecord, TheWordMapIsLoadedAndReplacedByName) {
  const std::filesystem::path dir = scratchDir("LookupInRecord");
  writeFile(dir / "a.txt", "colour:color\n");
  writeFile(dir / "b.txt", "grey:gray\n");
  ASSERT_EQ(trvLoadLookup((dir / "a.txt").string().c_str(), "WordMap"), 0);
  EXPECT_EQ(utf8(lookupListFindBest(u"Colour", trvFindLookup("WordMap"))), "color");
  // Loading under a name already in use replaces the list and does not merge into it, so "Colour"
  // finds nothing afterwards.
  ASSERT_EQ(trvLoadLookup((dir / "b.txt").string().c_str(), "WordMap"), 0);
  EXPECT_EQ(lookupListFindBest(u"Colour", trvFindLookup("WordMap")), nullptr);
  EXPECT_EQ(utf8(lookupListFindBest(u"greys", trvFindLookup("WordMap"))), "gray");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace folvo::test
