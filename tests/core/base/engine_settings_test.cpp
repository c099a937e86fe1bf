#include "core/base/engine_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "support/test_paths.h"

namespace {

class EngineSettingsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fpEngineStart(), 0); }
  void TearDown() override { fpEngineStop(); }
};

TEST_F(EngineSettingsTest, PasswordsKeepAtMost32Bytes) {
  std::string forty(40, 'p');
  forty[31] = 'x';
  fpSetOpenPassword(forty.data(), 40);
  char buffer[kPasswordMaxLength + 1];
  EXPECT_EQ(fpGetOpenPassword(buffer), 32);
  EXPECT_EQ(std::string(buffer), forty.substr(0, 32));
  fpSetOpenOwnerPassword("owner", 5);
  EXPECT_EQ(fpGetOpenOwnerPassword(buffer), 5);
  EXPECT_STREQ(buffer, "owner");
  fpSetOpenPassword(nullptr, 10);
  EXPECT_EQ(fpGetOpenPassword(buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(fpGetOpenPassword(nullptr), 0);
}

TEST_F(EngineSettingsTest, PathsAreKeptWholeAndCheckedForExistence) {
  auto dir = folvo::test::scratchDir("settings");
  std::string existing = dir.string();
  EXPECT_EQ(fpSetCMapDir(existing.c_str()), 0);
  EXPECT_EQ(std::string(fpGetCMapDir()), existing);

  // Longer than any fixed path buffer: stored whole, reported missing.
  std::string missing = existing + "/" + std::string(400, 'm');
  trvClearError();
  EXPECT_EQ(fpSetUniFontPath(missing.c_str()), kErrDoesNotExist);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "'" + missing + "'");
  EXPECT_EQ(std::string(fpGetUniFontPath()), missing);

  EXPECT_EQ(fpSetFontPath(existing.c_str()), 0);
  EXPECT_EQ(std::string(fpGetFontPath()), existing);
  EXPECT_EQ(fpSetFontPath(nullptr), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "font path undefined");
  EXPECT_STREQ(fpGetFontPath(), "");
  std::filesystem::remove_all(dir);
}

TEST_F(EngineSettingsTest, FlagsProgressAndUserName) {
  fpSetIntermediateSave(1);
  EXPECT_EQ(fpGetIntermediateSave(), 1);
  fpSetSubsetFonts(0);
  EXPECT_EQ(fpGetSubsetFonts(), 0);
  EXPECT_EQ(fpSetUserName(u"Zo\u00eb"), 0);
  EXPECT_STREQ(fpGetUserName(), "Zo\xc3\xab");
  ProgBar* bar = reinterpret_cast<ProgBar*>(0x10);
  fpSetProgress(bar, 0.5f, nullptr);
  ProgBar* gotBar = nullptr;
  float value = 0;
  fpGetProgress(&gotBar, &value, nullptr);
  EXPECT_EQ(gotBar, bar);
  EXPECT_EQ(value, 0.5f);
}

TEST_F(EngineSettingsTest, SettingsReturnToDefaultsOnlyAfterTheLastStop) {
  fpSetSubsetFonts(0);
  fpSetCMapDir("/nonexistent-cmaps");
  fpEngineStop();
  ASSERT_EQ(fpEngineStart(), 0);
  EXPECT_EQ(fpGetSubsetFonts(), 1);
  EXPECT_STREQ(fpGetCMapDir(), "");
}

// Hyphenation patterns come with the editing engine; until then every load
// fails clearly instead of succeeding without a dictionary.
TEST_F(EngineSettingsTest, HyphenationFailsClearlyWithoutPatterns) {
  trvClearError();
  EXPECT_EQ(fpSetHyphenationDict("en_GB"), kErrNotAvailable);
  EXPECT_STREQ(trvGetErrorMsg(), "Hyphenation for 'en_GB' is not available");
  EXPECT_EQ(HyphenDict("de"), nullptr);
  EXPECT_EQ(trvGetError(), kErrNotAvailable);
  hyphenationDictRelease();  // nothing loaded: harmless
}

}  // namespace
