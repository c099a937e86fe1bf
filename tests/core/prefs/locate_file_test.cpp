/*
 * Checks how trvLocateFile turns a path into the file it names. It tries the path itself, then
 * places beside a reference file, then the bare name in the current folder. Real files in a
 * scratch folder decide which candidate matches, and the helper reduces each call to one string to
 * compare.
 */
#include "core/prefs/locate_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/base/error_status.h"
#include "file_test_helpers.h"
#include "support/file_io.h"

namespace {

class LocateFile : public folvo::test::ScratchTest {
 protected:
  // The path found for `path` beside `reference`, or "<none>".
  std::string located(const char* reference, const std::string& path) {
    // The found path belongs to the caller, so it is copied before being freed. After a failure it
    // is null, which free accepts.
    char* found = nullptr;
    int rc = trvLocateFile(&found, reference, path.c_str());
    std::string result = rc == 0 ? found : "<none>";
    std::free(found);
    return result;
  }
};

TEST_F(LocateFile, CandidatesInOrder) {
  std::filesystem::create_directories(dir / "data" / "sub");
  folvo::test::writeFile(dir / "data" / "sub" / "words.dat", "w");
  folvo::test::writeFile(dir / "data" / "alone.dat", "a");
  const std::string reference = at("data/Folvo.cfg");
  // The path itself, with either separator.
  EXPECT_EQ(located(nullptr, at("data/sub/words.dat")), at("data/sub/words.dat"));
  EXPECT_EQ(located(nullptr, at("data\\sub\\words.dat")), at("data/sub/words.dat"));
  // The path in the reference's folder.
  EXPECT_EQ(located(reference.c_str(), "sub\\words.dat"), at("data/sub/words.dat"));
  // Its name alone in the reference's folder.
  EXPECT_EQ(located(reference.c_str(), "elsewhere/alone.dat"), at("data/alone.dat"));
  // A folder is not a file.
  EXPECT_EQ(located(reference.c_str(), "sub"), "<none>");
}

TEST_F(LocateFile, NameAloneInTheCurrentFolder) {
  folvo::test::writeFile(dir / "here.dat", "h");
  const auto previous = std::filesystem::current_path();
  // The current folder belongs to the whole process. The check is an EXPECT, so a mismatch still
  // reaches the line that restores it.
  std::filesystem::current_path(dir);
  EXPECT_EQ(located("", "some/where/here.dat"), "here.dat");
  std::filesystem::current_path(previous);
}

TEST_F(LocateFile, NothingFound) {
  // A pointer that is not null at the start shows that the failing call clears it.
  char* found = reinterpret_cast<char*>(1);
  EXPECT_EQ(trvLocateFile(&found, at("Folvo.cfg").c_str(), "missing.dat"), kErrOpenFailed);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "Cannot open include file 'missing.dat':No such file or directory");
}

}  // namespace
