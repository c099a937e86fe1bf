// The spell checker over GNU Aspell's English dictionaries: the program's
// own rules, suggestions, ignored words, replacement pairs, the personal
// word list kept across a restart, and one shared record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "edit/spell/spell_checker.h"
#include "doc/probe_run.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Each test gets a scratch folder named after itself, so a personal word saved by one test is not
// read by another. The fixture owns one hold on `checker_`, so a test that releases it early must
// store a new checker there, because TearDown releases whatever the field holds.
class SpellCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratchDir(std::string("spell-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    checker_ = trvSpellCheckerCreate(folder_.c_str(), "en_GB");
    if (!checker_) GTEST_SKIP() << "no English dictionary for Aspell: " << trvGetErrorMsg();
  }
  // This runs even when SetUp skipped the test, hence the null check. The folder goes last, once
  // the checker has been released and the speller closed.
  void TearDown() override {
    if (checker_) trvSpellCheckerRelease(checker_);
    trvSpellCheckerClose();
    std::filesystem::remove_all(folder_);
  }

  bool correct(const char16_t* word, int ignoreUpper = 0, int ignoreNumbers = 0) {
    return trvSpellCheckerCheckWord(checker_, word, nullptr, nullptr, ignoreUpper, ignoreNumbers) != 0;
  }
  // Meant for misspelled words only: a word found correct fails the expectation below. The caller
  // owns both results, so each string is freed with `std::free` and the list with its own call.
  std::vector<std::u16string> suggestions(const char16_t* word) {
    TRVSuggestions* list = nullptr;
    std::vector<std::u16string> out;
    EXPECT_EQ(trvSpellCheckerCheckWord(checker_, word, &list, nullptr, 0, 0), 0);
    while (char16_t* next = trvSpellCheckerNextSuggestion(list)) {
      out.emplace_back(next);
      std::free(next);
    }
    trvSpellCheckerFreeSuggestions(list);
    return out;
  }

  std::filesystem::path folder_;
  TRVSpellChecker* checker_ = nullptr;
};

TEST_F(SpellCheckerTest, TheProgramsRulesComeBeforeTheDictionary) {
  // Rows come in contrasting pairs. "Xq4" passes only while numbers are ignored, yet "2008" passes
  // with both flags off. "ÉTÉQX" shows that accented capitals count as upper case, while "Ñandúqx"
  // has small letters and so stays wrong under the same flag.
  struct Row {
    const char16_t* word;
    int ignoreUpper, ignoreNumbers;
    bool correct;
  } rows[] = {
      {u"colour", 0, 0, true},   {u"colr", 0, 0, false},  {u"", 0, 0, true},
      {u"2008", 0, 0, true},     {u"A4", 0, 1, true},     {u"Xq4", 0, 1, true},
      {u"Xq4", 0, 0, false},     {u"NASA", 1, 0, true},   {u"NASAQX", 0, 0, false},
      {u"NASAQX2", 1, 0, true},  {u"ÉTÉQX", 1, 0, true},  {u"Ñandúqx", 1, 0, false},
  };
  int index = 0;
  for (const Row& row : rows)
    EXPECT_EQ(correct(row.word, row.ignoreUpper, row.ignoreNumbers), row.correct) << "row " << index++;
}

TEST_F(SpellCheckerTest, AMisspelledWordComesWithSuggestions) {
  const std::vector<std::u16string> offered = suggestions(u"colr");
  EXPECT_NE(std::find(offered.begin(), offered.end(), u"colour"), offered.end());
}

TEST_F(SpellCheckerTest, TheLanguageDecidesTheSpelling) {
  EXPECT_TRUE(correct(u"colour"));
  EXPECT_FALSE(correct(u"color")) << "en_GB";
  // The released pointer is replaced at once, so `correct` and TearDown both use the American
  // checker from here on.
  trvSpellCheckerRelease(checker_);
  checker_ = trvSpellCheckerCreate(folder_.c_str(), "en_US");
  ASSERT_NE(checker_, nullptr) << trvGetErrorMsg();
  EXPECT_TRUE(correct(u"color"));
}

TEST_F(SpellCheckerTest, IgnoredWordsLastUntilTheCheckerIsReleased) {
  EXPECT_FALSE(correct(u"qzxwv"));
  EXPECT_EQ(trvSpellCheckerIgnoreAll(checker_, u"qzxwv"), 0);
  EXPECT_TRUE(correct(u"qzxwv"));
  // This was the only hold, so the ignored word goes with the checker, although the same folder
  // and language are asked for next.
  trvSpellCheckerRelease(checker_);
  checker_ = trvSpellCheckerCreate(folder_.c_str(), "en_GB");
  EXPECT_FALSE(correct(u"qzxwv")) << "Aspell decides again";
}

TEST_F(SpellCheckerTest, ReplacementPairsAreGivenBackUpTo256) {
  for (int i = 0; i < 260; ++i) {
    // The last two letters count in base 26, so all 260 words differ: `i` = 0 gives "qzxaa", and
    // `i` = 256 gives "qzxwj", since 256 = 9 * 26 + 22.
    const std::u16string word = u"qzx" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
    trvSpellCheckerAddReplacement(checker_, word.c_str(), u"fixed");
  }
  char16_t* replacement = nullptr;
  EXPECT_EQ(trvSpellCheckerCheckWord(checker_, u"qzxaa", nullptr, &replacement, 0, 0), 0);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(std::u16string(replacement), u"fixed");
  std::free(replacement);
  // Cleared so that the null expected below comes from the second lookup and is not the freed
  // pointer of the first.
  replacement = nullptr;
  EXPECT_EQ(trvSpellCheckerCheckWord(checker_, u"qzxwj", nullptr, &replacement, 0, 0), 0);
  EXPECT_EQ(replacement, nullptr) << "the 257th pair and later are not kept";
}

TEST_F(SpellCheckerTest, APersonalWordIsKnownAfterARestart) {
  EXPECT_FALSE(correct(u"folvoish"));
  trvSpellCheckerAddWord(checker_, u"folvoish");
  EXPECT_TRUE(correct(u"folvoish"));
  // Releasing and then closing stands in for ending the program. Without the close, the later
  // check could be answered from memory and would not prove that the word was saved.
  trvSpellCheckerRelease(checker_);
  ASSERT_EQ(trvSpellCheckerClose(), 0) << trvGetErrorMsg();
  checker_ = trvSpellCheckerCreate(folder_.c_str(), "en_GB");
  ASSERT_NE(checker_, nullptr);
  EXPECT_TRUE(correct(u"folvoish")) << "read back from the user's folder";
  EXPECT_TRUE(std::filesystem::exists(folder_ / "spellcheck" / "pers"));
}

TEST_F(SpellCheckerTest, TwoCreationsShareOneRecord) {
  TRVSpellChecker* again = trvSpellCheckerCreate(folder_.c_str(), "en_GB");
  EXPECT_EQ(again, checker_);
  EXPECT_EQ(trvSpellCheckerHolders(), 2);
  // Each creation needs its own release, even when both return the same pointer. This one leaves
  // the fixture's hold for TearDown.
  trvSpellCheckerRelease(again);
  EXPECT_EQ(trvSpellCheckerHolders(), 1);
}

TEST_F(SpellCheckerTest, AnotherLanguageLeavesTheHeldCheckerUsable) {
  TRVSpellChecker* american = trvSpellCheckerCreate(folder_.c_str(), "en_US");
  ASSERT_NE(american, nullptr) << trvGetErrorMsg();
  EXPECT_NE(american, checker_);
  EXPECT_FALSE(correct(u"color")) << "the British checker still works for its holder";
  trvSpellCheckerRelease(checker_);  // its last holder: closed now
  // The American hold passes to the fixture, so `correct` now asks that checker and TearDown
  // releases it.
  checker_ = american;
  EXPECT_TRUE(correct(u"color"));
}

// A plain test without the fixture, so it runs even where no English dictionary is installed.
TEST(SpellCheckerUnavailable, AnUnknownLanguageGivesNoChecker) {
  const std::filesystem::path folder = scratchDir("spell-unknown");
  EXPECT_EQ(trvSpellCheckerCreate(folder.c_str(), "xx_NOPE"), nullptr);
  EXPECT_EQ(trvGetError(), kErrCreateFailed);
  std::filesystem::remove_all(folder);
}

TEST_F(SpellCheckerTest, TheProbePrintsVerdictsAndSuggestions) {
  if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  const CommandResult result =
      runProbe("spell colour colr 2008 --lang en_GB --folder " + shellQuote(folder_.string()));
  ASSERT_EQ(result.status, 0) << result.output;
  // Searching with `rfind` from position 0 matches only at the very start of the output.
  EXPECT_EQ(result.output.rfind("colour ok\ncolr bad: ", 0), 0u) << result.output;
  // The comma keeps this from matching the "colour ok" verdict, so the word must stand among the
  // suggestions.
  EXPECT_NE(result.output.find(", colour"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\n2008 ok\n"), std::string::npos) << result.output;
  EXPECT_EQ(runProbe("spell --lang en_GB").status, 2) << "no word";
}

}  // namespace
}  // namespace folvo::test
