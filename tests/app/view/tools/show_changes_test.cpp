// Changed text painted in the change colour: a word typed before "keepers"
// on a page in standard fonts shows in red (the first change colour, as
// the program sets it from its preferences) while "Show Changes" is on,
// and in the page's own black when it is off; the text nobody touched
// never turns red.
#include <gtest/gtest.h>

#include <algorithm>

#include "doc/colour/colour_settings.h"
#include "shell/app_context.h"
#include "shell/prefs_choices.h"
#include "view/page_paint.h"
#include "view/page_picture.h"
#include "support/test_paths.h"
#include "view/tools/text_view_host.h"
#include "view/win_device.h"

namespace {

// "keepers" on the fixture's page: its left edge and middle (upright page
// space), in 12-point Helvetica on the first paragraph's second line.
constexpr float kKeepersX = 115.6f;
constexpr float kKeepersY = 674.0f;

// Red ink, also where a glyph's edge blends it with the white paper.
bool reddish(const PageRGB& p) { return p.r >= 200 && p.r - p.g >= 60 && p.r - p.b >= 60; }
bool darkGrey(const PageRGB& p) { return p.r < 120 && p.g < 120 && p.b < 120; }

class ShowChangesTest : public folvo::test::TextToolTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    std::filesystem::copy_file(folvo::test::fixture("app/plain-text.pdf"), dir / "plain.pdf");
    ShowFirstPage(dir / "plain.pdf");
    winRegisterDevice();
    AppContext context;
    applyEnginePrefs(&context);
  }
  void TearDown() override {
    fpColourSettingsReset();
    TextToolTest::TearDown();
  }
  void Paint(bool showChanges, PagePicture* picture) {
    PagePaintSource source = {host.doc, host.page, nullptr, false};
    source.showChanges = showChanges;
    std::string message;
    EXPECT_EQ(paintPageView(host.model, source, {0, 0, picture->width(), picture->height()}, {picture, 0, 0}, &message),
              0)
        << message;
  }
  // The pixels of `area` (the whole picture without one) that `test` takes.
  static int Count(const PagePicture& picture, bool (*test)(const PageRGB&), const ViewRect* area = nullptr) {
    const ViewRect all = {0, 0, picture.width(), picture.height()};
    const ViewRect r = area ? *area : all;
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, all.bottom); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, all.right); ++x) n += test(picture.at(x, y)) ? 1 : 0;
    return n;
  }
};

TEST_F(ShowChangesTest, TypedWordShowsInTheChangeColourOnlyWhileShown) {
  PagePicture before(900, 1000);
  Paint(true, &before);
  EXPECT_EQ(Count(before, reddish), 0) << "nothing is changed yet";
  ASSERT_TRUE(ClickAt(kKeepersX, kKeepersY));
  Type(u"old ");
  // The typed word stands where "keepers" stood, before it on its line.
  const ViewPoint start = host.model.ScrollPointToView(At(kKeepersX, kKeepersY));
  const ViewRect word = {static_cast<int>(start.x) - 2, static_cast<int>(start.y) - 9, static_cast<int>(start.x) + 20,
                         static_cast<int>(start.y) + 7};
  PagePicture shown(900, 1000), hidden(900, 1000);
  Paint(true, &shown);
  Paint(false, &hidden);
  const int red = Count(shown, reddish, &word);
  EXPECT_GT(red, 40) << "the typed word is red";
  EXPECT_EQ(Count(shown, reddish), red) << "nothing else is red";
  EXPECT_LT(Count(shown, darkGrey, &word), 10) << "the typed word has no black left";
  EXPECT_EQ(Count(hidden, reddish), 0) << "with Show Changes off nothing is red";
  EXPECT_GT(Count(hidden, darkGrey, &word), 40) << "with Show Changes off the word is black";
}

}  // namespace
