// Stories of hand-made newspaper pages: a headline over its columns, a
// byline under it, a pull quote between paragraphs, and the confidence
// test's limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stories/stories.h"
#include "analysis_fixture.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"

namespace folvo::test {
namespace {

// The stories checked below depend on these options, so every page here is opened with them.
constexpr uint32_t kArticles = kDocDefaultFlags | kDocArticleSorting | kDocCaptions;

// Lines stand 12 units apart from `top` downwards. Each begins with `tag`, so galleyHolding can
// tell one column from another by text such as "first words".
std::vector<Shown> column(const std::string& tag, float x, float top, int lines) {
  std::vector<Shown> shown;
  for (int i = 0; i < lines; ++i)
    shown.push_back({tag + " words of the story run on " + std::to_string(i), x, top - 12.0f * static_cast<float>(i)});
  return shown;
}

// The headline stands at 740 and both columns run from 690 down to 510, at x 72 and 322. `extra`
// is drawn last wherever it stands on the page, so a byline passed here follows the columns in the
// content.
std::string article(const std::vector<Shown>& extra) {
  std::vector<Shown> shown = {{"Town council votes", 72, 740, 24, "F2"}};
  for (const auto& part : {column("first", 72, 690, 16), column("second", 322, 690, 16), extra})
    shown.insert(shown.end(), part.begin(), part.end());
  return showAll(shown);
}

const char* roleName(uint8_t role) {
  // A role is an index into the record's entities. One past the count has no name and reads
  // "none", so the tests compare names and need no fixed numbers.
  const Ravlin* record = trvGetRavlin();
  return role < record->entityCount ? trvExportServices()->entityName(record->entities[role]) : "none";
}

class StoriesTest : public AnalysisTest {};

TEST_F(StoriesTest, AHeadlineOverTwoColumnsMakesOneStory) {
  ASSERT_TRUE(open({article({})}, 612, 792, "", kArticles));
  TRVPage* page = analysed();
  ASSERT_EQ(storyCount(page), 1);
  const Story& story = page->stories->stories[0];
  DItem* headline = galleyHolding(page, "Town council");
  ASSERT_EQ(story.headlineCount, 1);
  // The same galley object is expected, not just equal text: stories refer to the page's items by
  // pointer.
  EXPECT_EQ(story.headlines[0], headline);
  ASSERT_EQ(story.textCount, 2);
  EXPECT_EQ(story.texts[0], galleyHolding(page, "first words"));
  EXPECT_EQ(story.texts[1], galleyHolding(page, "second words"));
  EXPECT_STREQ(roleName(headline->role), "Headline");
  Story* found = nullptr;
  EXPECT_EQ(storyOfHeadline(headline, &found), 1);
  // The story handed back is the entry in the page's own array, so addresses can be compared.
  EXPECT_EQ(found, &page->stories->stories[0]);
  EXPECT_EQ(storyContaining(galleyHolding(page, "second words")), found);
  EXPECT_EQ(page->confidence, 100);
}

TEST_F(StoriesTest, ABylineUnderTheHeadlineIsTheStorysByline) {
  // At 710 the byline lies between the headline at 740 and the columns' first line at 690.
  ASSERT_TRUE(open({article({{"By Jane Smith", 72, 710, 10}})}, 612, 792, "", kArticles));
  TRVPage* page = analysed();
  DItem* byline = galleyHolding(page, "Jane Smith");
  ASSERT_NE(byline, nullptr);
  EXPECT_STREQ(roleName(byline->role), "Byline");
  ASSERT_EQ(storyCount(page), 1);
  EXPECT_EQ(page->stories->stories[0].byline, byline);
}

TEST_F(StoriesTest, ALowConfidenceFailsTheAnalysisWithItsValue) {
  // A story and a narrow block of running text in a frame of its own, that
  // no story holds: the text confidence drops below a limit of 100.
  std::vector<Shown> stray;
  // Six lines from 300 down to 240, far below the columns' last line at 510. The frame drawn
  // around them spans x 440 to 540 and y 225 to 320.
  for (int i = 0; i < 6; ++i)
    stray.push_back({"stray note text " + std::to_string(i), 450, 300 - 12.0f * static_cast<float>(i)});
  ASSERT_TRUE(open({article(stray) + "440 225 100 95 re S\n"}, 612, 792, "", kArticles));
  // The limit is set without naming a document, so it would outlast this test. It goes back to 0
  // right after the analysis, before any assertion can leave the test early.
  trvSetLimit(kLimitMinAnalAccuracy, 100);
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  // Called directly because the test needs the return code. The page keeps its confidence even
  // though the analysis fails, and the message is checked against that value.
  const int rc = trvPageAnalyse(page);
  trvSetLimit(kLimitMinAnalAccuracy, 0);
  ASSERT_LT(page->confidence, 100);
  EXPECT_EQ(rc, kErrPoorAccuracy);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Low analysis confidence: %.2f", static_cast<double>(page->confidence));
  EXPECT_STREQ(trvGetErrorMsg(), expected);
}

}  // namespace
}  // namespace folvo::test
