/*
 * Runs directory searches over a scratch folder holding four files and one subfolder, and checks
 * which names each pattern brings back. One helper drives a search from first match to close and
 * sorts the names, so the tests don't depend on directory order. Truncation and error state are
 * checked on the calls directly.
 */
#include "shell/find_in_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app_test_helpers.h"
#include "core/base/error_status.h"

namespace {

class FindInDirTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    for (const char* name : {"Arial.pfb", "times.PFB", "notes.txt", "a.pfbx"}) std::ofstream(dir / name) << "x";
    std::filesystem::create_directories(dir / "old");
  }
  // Every match, sorted, with a "/" after folders.
  std::vector<std::string> matches(const std::string& pattern, int includeFolders) {
    std::vector<std::string> found;
    char name[256];
    // Any nonzero value adds the slash, so a flag the search left unset would show up as a folder.
    int isFolder = -1;
    FindInDir* search = findInDirFirst((dir.string() + "/" + pattern).c_str(), name, sizeof name,
                                       includeFolders, &isFolder);
    for (bool more = search != nullptr; more; more = findInDirNext(search, name, sizeof name, &isFolder)) {
      found.push_back(std::string(name) + (isFolder ? "/" : ""));
    }
    findInDirClose(search);
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(FindInDirTest, PatternsInLowerCase) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(matches("*.PFB", 0), (Names{"Arial.pfb", "times.PFB"}));
  // With folders included, "old" comes back although it does not fit "*.pfb".
  EXPECT_EQ(matches("*.pfb", 1), (Names{"Arial.pfb", "old/", "times.PFB"}));
  EXPECT_EQ(matches("?otes.*", 0), (Names{"notes.txt"}));
  EXPECT_EQ(matches("*.none", 0), Names{});
  // Here "old" matches by name and its flag is 0, hence no slash; capitals sort before small
  // letters.
  EXPECT_EQ(matches("*", 0), (Names{"Arial.pfb", "a.pfbx", "notes.txt", "old", "times.PFB"}));
}

TEST_F(FindInDirTest, ShortBufferAndFailures) {
  char name[8];
  FindInDir* search = findInDirFirst((dir.string() + "/arial.pfb").c_str(), name, sizeof name, 0, nullptr);
  ASSERT_NE(search, nullptr);
  // Eight bytes hold seven characters and the terminator, so the nine of "Arial.pfb" are cut.
  EXPECT_STREQ(name, "Arial.p");
  EXPECT_EQ(findInDirNext(search, name, sizeof name, nullptr), 0);
  findInDirClose(search);

  trvClearError();
  EXPECT_EQ(findInDirFirst((dir.string() + "/missing/*.pfb").c_str(), nullptr, 0, 0, nullptr), nullptr);
  // A missing folder gives null without an error, unlike the null pattern below.
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_EQ(findInDirFirst(nullptr, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(trvGetError(), 10);
  EXPECT_STREQ(trvGetErrorMsg(), "File spec. not given in Find in Dir.");
  trvClearError();
}

}  // namespace
