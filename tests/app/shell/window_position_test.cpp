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
  setAppProfile(nullptr);
}

}  // namespace
