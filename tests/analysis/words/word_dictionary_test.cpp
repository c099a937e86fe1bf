/*
 * Checks that a scrambled word list is read from disk into an array of words, and that whole words
 * can then be looked up in it. The small cases scramble a text of their own into a scratch folder,
 * load it and search it; an empty path and unreadable files show how the error state is left. The
 * last test reads the assembled list and is skipped where there is none. A loaded array belongs to
 * the caller, who frees it after the last lookup.
 */
#include "analysis/words/word_dictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "core/prefs/scramble.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace {

class WordDictionary : public ::testing::Test {
 protected:
  void SetUp() override { dir = folvo::test::scratchDir("WordDictionary"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string scrambledFile(std::string plain) {
    // The same call scrambles and descrambles, so running it over plain text yields what the
    // loader turns back.
    trvDescrambleWordList(plain.data(), plain.size());
    folvo::test::writeFile(dir / "words.dat", plain);
    return (dir / "words.dat").string();
  }
  std::filesystem::path dir;
};

TEST_F(WordDictionary, SplitsThePlainTextAtSpaces) {
  int count = 0;
  char** words = wordDictionaryLoad(&count, scrambledFile("able example well").c_str());
  ASSERT_TRUE(words) << trvGetErrorMsg();
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(words[1], "example");
  EXPECT_EQ(dictionaryContains(words, count, "well"), 1);
  // Sharing its beginning with a listed word is not enough for a match.
  EXPECT_EQ(dictionaryContains(words, count, "wellknown"), 0);
  EXPECT_EQ(dictionaryContains(words, count, "aardvark"), 0);
  wordDictionaryFree(words);
}

TEST_F(WordDictionary, NoPathIsNoDictionary) {
  // Starts at 5 to show that the loader itself sets the count to zero.
  int count = 5;
  trvClearError();
  EXPECT_EQ(wordDictionaryLoad(&count, ""), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_EQ(dictionaryContains(nullptr, 0, "a"), 0);
}

TEST_F(WordDictionary, MissingOrEmptyFilesFail) {
  int count = 0;
  const std::string missing = (dir / "none.dat").string();
  EXPECT_EQ(wordDictionaryLoad(&count, missing.c_str()), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "Problem openning word list '" + missing + "'");
  folvo::test::writeFile(dir / "empty.dat", "");
  EXPECT_EQ(wordDictionaryLoad(&count, (dir / "empty.dat").c_str()), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
}

// The data preparation writes the list with the same key stream the toolkit
// reads it with: sorted lower-case words of both spellings.
TEST(AssembledWordList, HoldsSortedEnglishWords) {
  const auto path = folvo::test::assembledDataFile("Folvo.dat");
  if (path.empty()) GTEST_SKIP() << "the data folder is not assembled (scripts/prepare-data.sh)";
  int count = 0;
  char** words = wordDictionaryLoad(&count, path.c_str());
  ASSERT_TRUE(words) << trvGetErrorMsg();
  EXPECT_GT(count, 50000);
  // Strictly rising order also rules out duplicates.
  for (int i = 1; i < count; ++i) ASSERT_LT(std::strcmp(words[i - 1], words[i]), 0) << words[i];
  for (const char* word : {"example", "colour", "color", "known", "hyphen"})
    EXPECT_EQ(dictionaryContains(words, count, word), 1) << word;
  EXPECT_EQ(dictionaryContains(words, count, "wellknown"), 0);
  // Lookup minds case, and the list is in lower case.
  EXPECT_EQ(dictionaryContains(words, count, "Example"), 0);
  wordDictionaryFree(words);
}

}  // namespace
