/*
 * Checks how the system font folder is chosen: the first candidate that exists wins, then the path
 * written in a text file, and with neither the result is empty and the user gets a message. The
 * first two tests work in a scratch folder with a scripted prompt that records messages. The last
 * asks the machine itself, so it needs fonts installed.
 */
#include "shell/system_font_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app_test_helpers.h"

namespace {

class FontPathTest : public folvo::test::AppScratchTest {};

TEST_F(FontPathTest, FirstExistingCandidateThenTheFile) {
  folvo::test::ScriptedPrompt prompt;
  std::filesystem::create_directories(dir / "fonts");
  std::string file = (dir / "fontpath.txt").string();
  EXPECT_EQ(chooseSystemFontPath({(dir / "none").string(), (dir / "fonts").string()}, file),
            (dir / "fonts").string());
  // The blanks around the path and the carriage return are dropped, the blank inside it stays, and
  // the second line is ignored.
  std::ofstream(file) << "  /mnt/My Fonts \r\nsecond line\n";
  EXPECT_EQ(readFontPathFile(file), "/mnt/My Fonts");
  // The file's path is returned although nothing here creates that folder; the existence test
  // applies to the candidates.
  EXPECT_EQ(chooseSystemFontPath({(dir / "none").string()}, file), "/mnt/My Fonts");
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(FontPathTest, NothingFoundTellsTheUser) {
  folvo::test::ScriptedPrompt prompt;
  EXPECT_EQ(chooseSystemFontPath({}, (dir / "fontpath.txt").string()), "");
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].caption, "Folvo");
  // rfind from position 0 matches at the start or nowhere, so this checks how the message begins
  // and leaves the rest free.
  EXPECT_EQ(prompt.messages[0].text.rfind("Cannot determine system font path.", 0), 0u);
  std::ofstream(dir / "fontpath.txt") << "\n";
  EXPECT_EQ(readFontPathFile((dir / "fontpath.txt").string()), "");
}

TEST_F(FontPathTest, FontconfigNamesAnInstalledFolder) {
  std::string folder = getSystemFontPath();
  EXPECT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

}  // namespace
