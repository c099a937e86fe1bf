/*
 * Sets engine settings and reads them back, to pin down what is cut, what is stored despite an
 * error and when the defaults return. The fixture keeps one start open during each test; its stop
 * brings the defaults back, so a setting does not carry over to the next test. Paths are stored
 * even when they are reported missing.
 */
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

TEST_F(EngineSettingsTest, PasswordsKeepAtMost127Bytes) {
  std::string longer(140, 'p');
  // Index 126 is the last of the 127 bytes kept, so a cut one byte too early would lose the x.
  longer[126] = 'x';
  fpSetOpenPassword(longer.data(), 140);
  char buffer[kPasswordMaxLength + 1];
  EXPECT_EQ(fpGetOpenPassword(buffer), 127);
  EXPECT_EQ(std::string(buffer), longer.substr(0, 127));
  fpSetOpenOwnerPassword("owner", 5);
  EXPECT_EQ(fpGetOpenOwnerPassword(buffer), 5);
  EXPECT_STREQ(buffer, "owner");
  // A null text clears the password, even with a length of 10.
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
  // Null is an error as well, yet it replaces the path set just before with an empty one.
  EXPECT_EQ(fpSetFontPath(nullptr), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "font path undefined");
  EXPECT_STREQ(fpGetFontPath(), "");
  std::filesystem::remove_all(dir);
}

// Every setting starts at its default with the engine, keeps what the
// application sets while any start is open, and returns to its default
// only after the last stop.
TEST_F(EngineSettingsTest, SettingsHoldUntilTheLastStop) {
  const struct {
    const char* flag;
    void (*set)(int);
    int (*get)();
    int fallback;
  } flags[] = {
      {"RemoveRedundantClips", fpSetRemoveRedundantClips, fpGetRemoveRedundantClips, 0},
      {"WordWrapSingleLineParas", fpSetWordWrapSingleLineParas, fpGetWordWrapSingleLineParas, 1},
      {"DecorationRuns", fpSetDecorationRuns, fpGetDecorationRuns, 1},
      {"SubsetFonts", fpSetSubsetFonts, fpGetSubsetFonts, 1},
      {"IntermediateSave", fpSetIntermediateSave, fpGetIntermediateSave, 0},
      {"EngineFlag", fpSetEngineFlag, fpGetEngineFlag, 1},
  };
  // No object lives at this address: the test compares the pointer and does not read through it.
  auto* bar = reinterpret_cast<ProgBar*>(0x10);
  auto expectSettings = [&](bool setByApplication) {
    for (const auto& row : flags) EXPECT_EQ(row.get(), setByApplication ? !row.fallback : row.fallback) << row.flag;
    ProgBar* gotBar = nullptr;
    // Starts at -1 so that a getter that writes nothing is noticed where 0 is expected.
    float value = -1;
    fpGetProgress(&gotBar, &value, nullptr);
    EXPECT_EQ(gotBar, setByApplication ? bar : nullptr);
    EXPECT_EQ(value, setByApplication ? 0.5f : 0.0f);
    EXPECT_STREQ(fpGetCMapDir(), setByApplication ? "/nonexistent-cmaps" : "");
    EXPECT_STREQ(fpGetUserName(), setByApplication ? "Zo\xc3\xab" : "");
  };
  expectSettings(false);
  for (const auto& row : flags) row.set(!row.fallback);
  fpSetProgress(bar, 0.5f, nullptr);
  fpSetCMapDir("/nonexistent-cmaps");
  ASSERT_EQ(fpSetUserName(u"Zo\u00eb"), 0);
  // Takes the count to 2 and back to 1, so the settings must survive this stop; the next one takes
  // it to 0 and resets them.
  ASSERT_EQ(fpEngineStart(), 0);
  fpEngineStop();
  expectSettings(true);
  fpEngineStop();
  ASSERT_EQ(fpEngineStart(), 0);
  expectSettings(false);
}

// The user name is kept as UTF-8, whatever plane its characters are from.
TEST_F(EngineSettingsTest, UserNameIsKeptAsUtf8) {
  // U+00EB takes two bytes in UTF-8. U+1F600 is a surrogate pair in UTF-16 and must come out as
  // one sequence of four bytes, not two of three. The last two rows come after a name was set, so
  // they also show it being cleared.
  const struct {
    const char16_t* name;
    const char* utf8;
  } rows[] = {{u"Zo\u00eb", "Zo\xc3\xab"}, {u"\U0001F600!", "\xf0\x9f\x98\x80!"}, {u"", ""}, {nullptr, ""}};
  for (const auto& row : rows) {
    ASSERT_EQ(fpSetUserName(row.name), 0);
    EXPECT_STREQ(fpGetUserName(), row.utf8);
  }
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
