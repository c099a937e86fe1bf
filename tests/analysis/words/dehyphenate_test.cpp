// De-hyphenation: whether the two parts of a word broken at a line end are
// joined, by the suffix list, the word dictionary (with stems) or the
// application's spell checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_dictionary.h"
#include "analysis/words/word_rec.h"
#include "analysis_fixture.h"
#include "core/ravlin/ravlin.h"

namespace folvo::test {
namespace {

class DehyphenateTest : public AnalysisTest {
 protected:
  // The toolkit record's dictionary made of `words` (sorted here).
  void dictionary(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    words_ = words;
    pointers_.clear();
    for (std::string& word : words_) pointers_.push_back(word.data());
    trvGetRavlin()->wordDictionary = pointers_.empty() ? nullptr : pointers_.data();
    trvGetRavlin()->wordCount = static_cast<int32_t>(pointers_.size());
  }
  void TearDown() override {
    trvGetRavlin()->wordDictionary = nullptr;
    trvGetRavlin()->wordCount = 0;
    trvSetWordLookup(nullptr);
    AnalysisTest::TearDown();
  }
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

TEST_F(DehyphenateTest, DictionaryDecides) {
  dictionary({"exam", "example", "known", "ple", "well"});
  struct Row {
    const char16_t* first;
    const char16_t* second;
    int joined;
  } rows[] = {
      {u"exam", u"ple", 1},          // the whole word is known
      {u"well", u"known", 0},        // both halves are, the whole is not
      {u"compli", u"ance", 1},       // a break before a listed suffix
      {u"exam", u"ples.", 1},        // its stem is known
      {u"qwerty", u"uiop", 1},       // nothing is known: joined
      {u"Exam", u"Ple", 0},          // a capital after a lower-case letter... and the reverse
      {u"EXAM", u"ple", 0},
      {u"EXAM", u"PLE", 1},
      {u"x3", u"ple", 0},            // digits keep the break
      {u"exam", u"9th", 0},
      {u"-", u"ple", 0},             // a lone hyphen
      {u"TEST", u"-ing", 0},         // the hyphen opens the second part: the case must agree
      {u"multi-exam", u"ple", 0},    // one inner hyphen is passed: multi-example is not known, ple is
  };
  for (const Row& row : rows)
    EXPECT_EQ(dehyphenate(row.first, row.second, "Times", "Times"), row.joined)
        << std::string(row.first, row.first + std::char_traits<char16_t>::length(row.first)) << "|"
        << std::string(row.second, row.second + std::char_traits<char16_t>::length(row.second));
}

TEST_F(DehyphenateTest, DifferentFontsNeverJoin) {
  dictionary({"example"});
  EXPECT_EQ(dehyphenate(u"exam", u"ple", "Times", "Helvetica"), 0);
}

TEST_F(DehyphenateTest, WithoutDictionaryEveryBreakJoins) {
  dictionary({});
  EXPECT_EQ(dehyphenate(u"well", u"known", "Times", "Times"), 1);
}

int knowsWellAndKnown(const char16_t* word) {
  return std::u16string(word) == u"well" || std::u16string(word) == u"known";
}

TEST_F(DehyphenateTest, SpellCheckerAskedFirst) {
  dictionary({"wellknown"});
  trvSetWordLookup(knowsWellAndKnown);
  EXPECT_EQ(dehyphenate(u"well", u"known", "Times", "Times"), 0);
  EXPECT_EQ(dehyphenate(u"qwer", u"ty", "Times", "Times"), 1);
}

TEST_F(DehyphenateTest, LongWordsAreSafe) {
  // A dictionary word of any length and a part of any length are read whole
  // or cut, never copied past a buffer.
  dictionary({std::string(5000, 'a'), "b"});
  const std::u16string longPart(3000, u'a');
  EXPECT_EQ(dehyphenate(longPart.c_str(), longPart.c_str(), "Times", "Times"), 1);
  EXPECT_EQ(dictionaryContainsStem(std::string(4000, 'a').c_str(), 2, pointers_.data()), 0);
}

// A page whose first line ends in the broken word "exam-": the line's last
// word and the next line's first, as the export's de-hyphenation hands
// them over (the hyphen taken off).
TEST_F(DehyphenateTest, LineEndOfAnAnalysedPage) {
  const std::string content = showAll({{"The", 72, 700}, {"exam-", 95, 700}, {"ple", 72, 688}, {"follows.", 90, 688}});
  ASSERT_TRUE(open({content}));
  TRVPage* page = analysed();
  ASSERT_EQ(galleyTexts(page), (std::vector<std::string>{"The exam-|ple follows."}));
  int count = 0;
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  ASSERT_EQ(count, 1);
  const LayoutLine* first = galleys[0]->galley.paras[0];
  std::free(galleys);
  ASSERT_TRUE(first && first->next);
  const WordRec* end = first->words[first->wordCount - 1];
  const WordRec* start = first->next->words[0];
  std::u16string broken = end->text;
  ASSERT_EQ(broken, u"exam-");
  broken.pop_back();
  dictionary({"exam", "example"});
  EXPECT_EQ(dehyphenate(broken.c_str(), start->text, end->fontName, start->fontName), 1);
  dictionary({"exam", "ple"});
  EXPECT_EQ(dehyphenate(broken.c_str(), start->text, end->fontName, start->fontName), 0);
}

TEST(PorterStem, ReferenceExamples) {
  struct Row {
    const char* word;
    const char* stem;
  } rows[] = {
      {"caresses", "caress"}, {"ponies", "poni"},       {"ties", "ti"},           {"caress", "caress"},
      {"cats", "cat"},        {"feed", "feed"},         {"agreed", "agre"},       {"plastered", "plaster"},
      {"motoring", "motor"},  {"sing", "sing"},         {"conflated", "conflat"}, {"troubled", "troubl"},
      {"sized", "size"},      {"hopping", "hop"},       {"falling", "fall"},      {"filing", "file"},
      {"happy", "happi"},     {"relational", "relat"},  {"conditional", "condit"}, {"digitizer", "digit"},
      {"generalization", "gener"}, {"hopefulness", "hope"}, {"electrical", "electr"}, {"adjustable", "adjust"},
      {"adoption", "adopt"},  {"controll", "control"},  {"rate", "rate"},         {"as", "as"},
  };
  for (const Row& row : rows) {
    std::string word = row.word;
    porterStem(word.data());
    EXPECT_STREQ(word.c_str(), row.stem) << row.word;
  }
}

}  // namespace
}  // namespace folvo::test
