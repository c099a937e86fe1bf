// Hyphenation dictionaries: reading TeX pattern files (sections, comments,
// inputs, the spellings of letters), Liang's patterns and exceptions, and
// the engine's shared dictionary.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "doc/open_test_support.h"
#include "edit/hyphen/hyphen_dict.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Loads pattern files into dictionaries and compares the breaks they give for whole words. Most
// tests own their dictionary through a smart pointer that frees it with the library's own
// function. The shared dictionary is different: it is global, counted by references, and must be
// freed explicitly. Small files written to the test's folder provoke the failures, whose code and
// message are read from the global error state, so that state is cleared before a load that should
// fail.
struct DictFree {
  void operator()(HyphenationDict* dict) const { freeHyphenationDict(dict); }
};
using DictPtr = std::unique_ptr<HyphenationDict, DictFree>;

// The word with '-' where the justifier may break it.
std::u16string marked(const HyphenationDict* dict, const std::u16string& word) {
  // The look-up writes into the caller's array, which must have room for kHyphenMaxLetters values.
  int32_t values[kHyphenMaxLetters];
  // A result of 0 means that no value applies, so the array is not consulted below.
  const bool any = hyphenateWord(dict, word.c_str(), values) != 0;
  std::u16string out;
  const auto length = static_cast<int32_t>(word.size());
  for (int32_t i = 0; i < length; ++i) {
    out += word[i];
    // A value belongs to the gap after its character. In "hyphenation" the odd 3 at index 1 and 5
    // at index 5 give hy-phen-ation.
    if (any && hyphenBreakAllowed(values, i, length)) out += u'-';
  }
  return out;
}

std::string smallDict() { return fixture("hyphen/small.tex").string(); }

class HyphenDictTest : public OpenTest {
 protected:
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  DictPtr load(const std::string& name) { return DictPtr(loadHyphenationDict((dir_ / name).c_str())); }
  void TearDown() override {
    // The shared dictionary outlives a test, so it is dropped here and the next test starts
    // without one.
    hyphenationDictFree();
    OpenTest::TearDown();
  }
};

TEST_F(HyphenDictTest, PatternsExceptionsAndTheirSpellings) {
  DictPtr dict(loadHyphenationDict(smallDict().c_str()));
  ASSERT_TRUE(dict) << trvGetErrorMsg();
  const struct {
    std::u16string word, expected;
  } rows[] = {
      {u"hyphenation", u"hy-phen-ation"},
      {u"Hyphenation", u"Hy-phen-ation"},      // looked up in lower case
      {u"HYPHENATION", u"HY-PHEN-ATION"},
      {u"hyphenation,", u"hy-phen-ation,"},    // punctuation left out of the look-up
      {u"hyphenation. Next", u"hy-phen-ation. Next"},
      {u"table", u"ta-ble"},                   // the exception, not the pattern ab1l
      {u"tables", u"tab-les"},                 // no exception: the pattern
      {u"capital", u"capital"},                // exceptions with capitals never match
      {u"project", u"proj-ect"},               // an exception from the input file
      {u"ab\u00e8cdef", u"ab\u00e8-cdef"},     // \`e
      {u"ab\u00e9xdef", u"ab\u00e9-xdef"},     // ^^e9
      {u"ab\u00fczdef", u"ab\u00fc-zdef"},     // UTF-8
  };
  for (const auto& row : rows) EXPECT_EQ(marked(dict.get(), row.word), row.expected);
}

TEST_F(HyphenDictTest, ValuesAreThoseOfTheGapsAfterEachCharacter) {
  DictPtr dict(loadHyphenationDict(smallDict().c_str()));
  ASSERT_TRUE(dict);
  int32_t values[kHyphenMaxLetters];
  ASSERT_EQ(hyphenateWord(dict.get(), u"hyphenation", values), 1);
  // h y|p h e n|a t i o n: hy3ph, hen5at, hena4 over 1tio, 2io, o2n.
  const int32_t expected[] = {0, 3, 0, 0, 2, 5, 4, 2, 0, 2};
  // Where patterns overlap, the largest value wins. After the a, at index 6, hena4 gives 4 and
  // 1tio gives 1; the 4 stays and, being even, forbids a break.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(values[i], expected[i]) << i;
  EXPECT_EQ(hyphenateWord(dict.get(), u"zzzz", values), 0);
  EXPECT_EQ(hyphenateWord(nullptr, u"hyphenation", values), 0);
}

TEST_F(HyphenDictTest, EntriesAreSortedWithTheirFirstOfEachLength) {
  DictPtr dict(loadHyphenationDict(smallDict().c_str()));
  ASSERT_TRUE(dict);
  for (int32_t i = 1; i < dict->patternCount; ++i) {
    const HyphenEntry& a = dict->patterns[i - 1];
    const HyphenEntry& b = dict->patterns[i];
    // Shorter entries come first, then the order of letters. The comparison is strict, so two
    // equal entries would fail as well.
    ASSERT_TRUE(a.count < b.count || (a.count == b.count && std::u16string(a.letters) < std::u16string(b.letters)));
  }
  // Sorted by length, the last entry is also the longest.
  int32_t longest = dict->patterns[dict->patternCount - 1].count;
  for (int32_t length = 1; length <= longest; ++length) {
    const int32_t first = dict->firstOfLength[length - 1];
    // A negative index marks a length that no pattern has.
    if (first < 0) continue;
    EXPECT_EQ(dict->patterns[first].count, length);
    // A shorter neighbour in front proves that this is the first entry of its length.
    if (first > 0) {
      EXPECT_LT(dict->patterns[first - 1].count, length);
    }
  }
  // The slot after the longest length holds -2, distinct from an ordinary index, and closes the
  // table.
  EXPECT_EQ(dict->firstOfLength[longest], -2);
  EXPECT_EQ(dict->exceptionCount, 3);
}

TEST_F(HyphenDictTest, InputsTakeBareNamesOfTheSameFolder) {
  write("base.tex", "\\patterns{\nab1cd\n}\n");
  // The name is given without its extension; .tex is added, as the messages below show.
  write("in.tex", "\\input base\n");
  write("steer.tex", "\\input ../base\n");
  write("absolute.tex", "\\input /etc/passwd\n");
  write("missing.tex", "\\input nothere\n");
  write("noname.tex", "\\input   \n");
  // A file that reads itself would never end; the limit on nesting stops it.
  write("loop.tex", "\\input loop\n");
  DictPtr dict = load("in.tex");
  ASSERT_TRUE(dict) << trvGetErrorMsg();
  EXPECT_EQ(marked(dict.get(), u"xabcdx"), u"xab-cdx");
  // A name with a folder in it is refused with the same code as a missing file, and the message
  // shows the name with .tex added.
  const struct {
    const char* file;
    int code;
    const char* message;
  } failures[] = {
      {"steer.tex", kErrOpenFailed, "Hyphenation dictionary '../base.tex'"},
      {"absolute.tex", kErrOpenFailed, "Hyphenation dictionary '/etc/passwd.tex'"},
      {"missing.tex", kErrOpenFailed, "Hyphenation dictionary 'nothere.tex'"},
      {"noname.tex", kErrUnexpectedFormat, "/input - parse error"},
      {"loop.tex", kErrLimitCheck, "Hyphenation dictionary 'loop.tex' nests inputs too deeply"},
  };
  for (const auto& f : failures) {
    trvClearError();
    EXPECT_FALSE(load(f.file)) << f.file;
    EXPECT_EQ(trvGetError(), f.code) << f.file;
    EXPECT_STREQ(trvGetErrorMsg(), f.message);
  }
  trvClearError();
  EXPECT_FALSE(load("absent.tex"));
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  // A file opened directly is reported with its whole path, unlike one reached through \input.
  EXPECT_EQ(std::string(trvGetErrorMsg()), "Hyphenation dictionary '" + (dir_ / "absent.tex").string() + "'");
}

TEST_F(HyphenDictTest, OverlongTokensAndWordsAreRefused) {
  const std::string longToken(300, 'q');
  // The overlong pattern is dropped alone: ab1cd on the same line is still read, which leaves one
  // pattern. The overlong exception goes too.
  write("long.tex", "\\patterns{\n" + longToken + "1r ab1cd\n}\n\\hyphenation{" + longToken + "-x}\n");
  DictPtr dict = load("long.tex");
  ASSERT_TRUE(dict) << trvGetErrorMsg();
  EXPECT_EQ(dict->patternCount, 1);
  EXPECT_EQ(dict->exceptionCount, 0);
  int32_t values[kHyphenMaxLetters];
  std::u16string word(255, u'x');
  // The letters abcd take indexes 100 to 103, so the break of ab1cd falls after the b at index
  // 101.
  word.replace(100, 4, u"abcd");
  EXPECT_EQ(hyphenateWord(dict.get(), word.c_str(), values), 0);  // 253 letters and two dots: too long to look up
  EXPECT_EQ(hyphenateWord(dict.get(), (word + u"x").c_str(), values), 0);
  // The first 200 characters still contain abcd, and this length is looked up.
  EXPECT_EQ(hyphenateWord(dict.get(), word.substr(0, 200).c_str(), values), 1);
  EXPECT_EQ(values[101], 1);
}

TEST_F(HyphenDictTest, TheSharedDictionaryIsCountedAndKeptOnAFailedLoad) {
  HyphenationDict* first = HyphenDict(smallDict().c_str());
  ASSERT_TRUE(first) << trvGetErrorMsg();
  // A second request returns the same dictionary and adds a reference.
  EXPECT_EQ(HyphenDict(smallDict().c_str()), first);
  EXPECT_EQ(fpHyphenationDictReferences(), 2);
  hyphenationDictRelease();
  hyphenationDictRelease();
  // Releasing the last reference does not free the dictionary; it stays current at a count of 0
  // until hyphenationDictFree.
  EXPECT_EQ(fpCurrentHyphenationDict(), first);
  EXPECT_EQ(fpHyphenationDictReferences(), 0);
  trvClearError();
  EXPECT_EQ(HyphenDict((dir_ / "absent.tex").c_str()), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  // The failed load returned null but did not displace the dictionary in use.
  EXPECT_EQ(fpCurrentHyphenationDict(), first);
  hyphenationDictFree();
  EXPECT_EQ(fpCurrentHyphenationDict(), nullptr);
  EXPECT_EQ(fpHyphenationDictReferences(), 0);
}

// TeX Live's English patterns as the data folder holds them; their
// published test words.
TEST_F(HyphenDictTest, TheInstalledEnglishPatterns) {
  const auto us = assembledDataFile("ushyphen.tex");
  const auto uk = assembledDataFile("ukhyphen.tex");
  // An empty path means that the file is not there, and the test is skipped rather than failed.
  if (us.empty() || uk.empty()) GTEST_SKIP() << "data folder not assembled";
  DictPtr usDict(loadHyphenationDict(us.c_str()));
  DictPtr ukDict(loadHyphenationDict(uk.c_str()));
  ASSERT_TRUE(usDict && ukDict) << trvGetErrorMsg();
  const struct {
    const HyphenationDict* dict;
    std::u16string word, expected;
  } rows[] = {
      {usDict.get(), u"hyphenation", u"hy-phen-ation"},
      {usDict.get(), u"computer", u"com-put-er"},
      {usDict.get(), u"associate", u"as-so-ciate"},  // an exception of the US list
      {usDict.get(), u"table", u"ta-ble"},
  };
  for (const auto& row : rows) EXPECT_EQ(marked(row.dict, row.word), row.expected);
  // For the British list only the size is checked, with a lower bound that leaves room for other
  // editions.
  EXPECT_GT(ukDict->patternCount, 8000);
  EXPECT_GT(ukDict->exceptionCount, 0);
}

}  // namespace
}  // namespace folvo::test
