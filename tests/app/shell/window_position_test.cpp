#include "shell/window_position.h"

#include <gtest/gtest.h>

#include "app_test_helpers.h"
#include "shell/app_profile.h"

namespace {

TEST(WindowPosition, StoredForm) {
  struct Case {
    ScreenRect rect;
    const char* stored;
  };
  const Case cases[] = {
      {{100, 50, 400, 350}, "100 50 300 300"},
      {{-7, 10, 293, 210}, "0 10 293 200"},    // just off the left edge: touching it, right edge kept
      {{10, -19, 110, 81}, "10 0 100 81"},
      {{-20, -25, 80, 75}, "-20 -25 100 100"},  // further off stays as it is
  };
  for (const Case& c : cases) EXPECT_EQ(formatWindowPosition(c.rect), c.stored);
}

TEST(WindowPosition, RestoreLimits) {
  struct Case {
    const char* stored;
    bool used;
  };
  const Case cases[] = {
      {"900 100 300 200", true},   // the width limit, not the right edge, is checked
      {"1000 100 300 200", false}, // x above 1024 - 50
      {"974 0 974 718", true},
      {"0 0 1100 400", false},     // a frame wider than the limit
      {"0 719 10 10", false},      // y above 768 - 50
      {"-25 10 100 100", false},
      {"10 10 100", false},
      {"10 10 100 100 5", false},
      {"10 ten 100 100", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(parseWindowPosition(c.stored, 1024, 768).has_value(), c.used);
  }
  std::optional<WindowPlace> place = parseWindowPosition(" 12 34 560 78 ", 1024, 768);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->x, 12);
  EXPECT_EQ(place->y, 34);
  EXPECT_EQ(place->width, 560);
  EXPECT_EQ(place->height, 78);
}

TEST(WindowPosition, MainWindowSizedAndCentredForTheScreen) {
  const struct {
    ScreenRect area;
    int x, y, width, height;
  } cases[] = {{{0, 0, 1280, 1024}, 128, 51, 1024, 921},
               {{0, 27, 1920, 1080}, 192, 80, 1536, 947},  // a panel along the top
               {{1920, 0, 3840, 1200}, 2112, 60, 1536, 1080}};  // the second screen
  for (const auto& c : cases) {
    const WindowPlace place = defaultMainWindowPlace(c.area);
    EXPECT_EQ(place.x, c.x);
    EXPECT_EQ(place.y, c.y);
    EXPECT_EQ(place.width, c.width);
    EXPECT_EQ(place.height, c.height);
  }
}

// The find window steps aside from the word found: where it moves least,
// within the screen; it stays when it does not cover the word or has
// nowhere to go.
TEST(WindowPosition, PlacedBesideWhatItWouldCover) {
  const ScreenRect screen{0, 0, 1280, 1024};
  const WindowPlace window{100, 250, 346, 210};
  const struct {
    ScreenRect word;
    int x, y;
  } cases[] = {
      {{415, 220, 530, 265}, 100, 273},   // the word over its top edge: below it
      {{600, 300, 700, 330}, 100, 250},   // not covered: stays
      {{120, 400, 200, 450}, 100, 182},   // near its bottom: above the word
      {{380, 300, 446, 330}, 26, 250},    // at its right edge: left of the word
      {{20, 300, 110, 330}, 118, 250},    // at its left edge: right of the word
      {{0, 0, 1280, 1024}, 100, 250},     // the word fills the screen: nowhere to go
  };
  for (const auto& c : cases) {
    const WindowPlace place = placeBeside(window, c.word, screen);
    EXPECT_EQ(place.x, c.x) << c.word.left << "," << c.word.top;
    EXPECT_EQ(place.y, c.y) << c.word.left << "," << c.word.top;
    EXPECT_EQ(place.width, window.width);
    const bool covers = place.x < c.word.right && c.word.left < place.x + place.width &&
                        place.y < c.word.bottom && c.word.top < place.y + place.height;
    EXPECT_TRUE(!covers || (c.x == window.x && c.y == window.y));
  }
}

TEST(WindowPosition, ThroughTheProfile) {
  MemoryProfile profile;
  setAppProfile(&profile);
  storeWindowPosition("Main", {-3, 20, 797, 620});
  EXPECT_EQ(profile.read("Window Positions", "Main"), "0 20 797 600");
  EXPECT_TRUE(storedWindowPosition("Main", 1024, 768).has_value());
  EXPECT_FALSE(storedWindowPosition("UserName", 1024, 768).has_value());
  setAppProfile(nullptr);
}

TEST(UserName, StoredInGeneralInfo) {
  MemoryProfile profile;
  setAppProfile(&profile);
  EXPECT_FALSE(hasUserName());
  EXPECT_EQ(getUserName(), "");
  setUserName("Ann Smith");
  EXPECT_TRUE(hasUserName());
  EXPECT_EQ(getUserName(), "Ann Smith");
  EXPECT_EQ(profile.read("GeneralInfo", "UserName"), "Ann Smith");
  setUserName("");
  EXPECT_FALSE(hasUserName());
  setAppProfile(nullptr);
}

}  // namespace

namespace {

TEST(UserName, AskedThroughThePrompt) {
  MemoryProfile profile;
  setAppProfile(&profile);
  folvo::test::ScriptedPrompt prompt;
  EXPECT_FALSE(askUserName());
  EXPECT_FALSE(hasUserName());
  prompt.texts = {"Bo Lee"};
  EXPECT_TRUE(askUserName());
  EXPECT_EQ(getUserName(), "Bo Lee");
  EXPECT_EQ(prompt.questions.size(), 2u);
  // An emptied name ends as Cancel: the name stays.
  prompt.texts = {""};
  EXPECT_FALSE(askUserName());
  EXPECT_EQ(getUserName(), "Bo Lee");
  setAppProfile(nullptr);
}

}  // namespace
