/*
 * Runs the file helpers against real files in a scratch folder, where at() gives the path of a
 * name below dir. Success is checked by looking at the disk with the standard library, or by
 * calling a second helper on the same file. Failure is checked by clearing the error, making the
 * call, then comparing the result with the stored code and the message text. The tests of
 * temporary names point TMPDIR at a folder of their own first, because trvTempName makes its file
 * there.
 */
#include "core/base/file_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utime.h>

#include "core/base/error_status.h"
#include "file_test_helpers.h"

namespace fs = std::filesystem;
using folvo::test::entries;
using folvo::test::readFile;
using folvo::test::writeFile;

namespace {

class FileUtils : public folvo::test::ScratchTest {};

// Sets TMPDIR for one test and puts the old value back.
struct TmpDirSetting {
  explicit TmpDirSetting(const std::string& value) {
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // not survive a change to the environment.
    if (const char* old = std::getenv("TMPDIR")) saved = old, hadValue = true;
    setenv("TMPDIR", value.c_str(), 1);
  }
  ~TmpDirSetting() {
    if (hadValue) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  std::string saved;
  // Tells a TMPDIR that was unset from one that was set to empty text; the destructor removes the
  // variable in the first case and restores it in the second.
  bool hadValue = false;
};

}  // namespace

TEST_F(FileUtils, OpensUtf8Names) {
  std::string path = at("r\u00e9sum\u00e9 \u2713 \u4e16.txt");
  FILE* out = trvFopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("caf\u00e9", out);
  // Closing comes before the checks below because the text may still sit in the stream's buffer
  // until then.
  EXPECT_EQ(trvFclose(out), 0);
  EXPECT_EQ(readFile(path), "caf\u00e9");
  EXPECT_EQ(trvFileExists(path.c_str()), 1);
  // Sizes count bytes, not characters: "caf" takes three and the accented letter two in UTF-8.
  EXPECT_EQ(trvFileSize(path.c_str()), 5);
  int fd = trvOpen(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // Larger than the file, so a result of 5 shows that the read stopped at the end of the file and
  // not at the end of the buffer.
  char bytes[8] = {};
  EXPECT_EQ(read(fd, bytes, sizeof bytes), 5);
  close(fd);
}

TEST_F(FileUtils, OpenFailuresNameTheFile) {
  std::string missing = at("missing.pdf");
  trvClearError();
  EXPECT_EQ(trvFopen(missing.c_str(), "rb"), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  // trvFopen words its message as the system's reason, then the path; trvFileSize below uses a
  // different wording for the same cause.
  EXPECT_EQ(std::string(trvGetErrorMsg()), std::string(std::strerror(ENOENT)) + ": " + missing);
  EXPECT_EQ(trvOpen(missing.c_str(), O_RDONLY), -1);
}

TEST_F(FileUtils, FileSizes) {
  for (std::size_t size : {0u, 1u, 4096u, 100001u}) {
    writeFile(at("f"), std::string(size, 'x'));
    EXPECT_EQ(trvFileSize(at("f").c_str()), static_cast<std::int64_t>(size));
  }
  std::string missing = at("missing");
  trvClearError();
  // Zero is also the size of an empty file, so a caller has to look at the error status to tell a
  // missing file from an empty one.
  EXPECT_EQ(trvFileSize(missing.c_str()), 0);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()),
            "Open failed on '" + missing + "'; reason '" + std::strerror(ENOENT) + "'");
}

TEST_F(FileUtils, RenameTakesTheNewNameFirst) {
  writeFile(at("old"), "contents");
  writeFile(at("new"), "replaced");
  // The arguments run new name, then old name, the reverse of rename() in the C library. A file
  // that already has the new name is replaced.
  EXPECT_EQ(trvRename(at("new").c_str(), at("old").c_str()), 0);
  EXPECT_EQ(trvFileExists(at("old").c_str()), 0);
  EXPECT_EQ(readFile(at("new")), "contents");
  // "old" was moved away above, so there is nothing left to rename and the call must fail.
  EXPECT_NE(trvRename(at("other").c_str(), at("old").c_str()), 0);
  EXPECT_EQ(trvRemove(at("new").c_str()), 0);
  EXPECT_EQ(trvFileExists(at("new").c_str()), 0);
  EXPECT_NE(trvRemove(at("new").c_str()), 0);
}

TEST_F(FileUtils, StatusAndModificationTime) {
  writeFile(at("f"), "abc");
  // The access time comes first in utimbuf and the modification time second. They differ so that a
  // helper returning the wrong one is caught.
  utimbuf times{1000000000, 1234567890};
  ASSERT_EQ(utime(at("f").c_str(), &times), 0);
  std::time_t mtime = 0;
  EXPECT_EQ(trvFileMTime(at("f").c_str(), &mtime), 0);
  EXPECT_EQ(mtime, 1234567890);
  // A failure comes back as the error code itself, not as -1.
  EXPECT_EQ(trvFileMTime(at("missing").c_str(), &mtime), kErrOpenFailed);
  struct stat status;
  EXPECT_EQ(trvStat(at("f").c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 3);
  EXPECT_NE(trvStat(at("missing").c_str(), &status), 0);
  EXPECT_EQ(trvMkdir(at("d").c_str()), 0);
  EXPECT_TRUE(fs::is_directory(at("d")));
  // Making a folder that already exists is a failure here, whereas trvMakePath accepts one.
  EXPECT_NE(trvMkdir(at("d").c_str()), 0);
}

TEST_F(FileUtils, MakePathCreatesEachFolder) {
  struct Case {
    std::string path;  // below the scratch folder
    std::vector<std::string> made;
  };
  const Case cases[] = {
      {"/a/b", {"a", "a/b"}},
      {"\\c\\d/e", {"c", "c/d", "c/d/e"}},
      {"/f//g/", {"f", "f/g"}},
  };
  for (const Case& c : cases) {
    // Joined as text because each case starts with a separator, and the path operator / would drop
    // the scratch folder in front of an absolute path. Backslashes part folders just as slashes
    // do: "\c\d/e" yields c, c/d and c/d/e.
    std::string path = dir.string() + c.path;
    // With 0 the path is only looked for, so this has to run before the creating call; the same
    // call afterwards returns 0.
    EXPECT_EQ(trvMakePath(path.c_str(), 0), kErrDoesNotExist) << c.path;
    EXPECT_EQ(trvMakePath(path.c_str(), 1), 0) << c.path;
    for (const std::string& folder : c.made) EXPECT_TRUE(fs::is_directory(dir / folder)) << c.path << " " << folder;
    EXPECT_EQ(trvMakePath(path.c_str(), 0), 0) << c.path;
  }
  // Empty text, null and the root have no folder to look for, so they succeed even without
  // permission to create.
  EXPECT_EQ(trvMakePath("", 0), 0);
  EXPECT_EQ(trvMakePath(nullptr, 0), 0);
  EXPECT_EQ(trvMakePath("/", 0), 0);
}

TEST_F(FileUtils, MakePathFailures) {
  writeFile(at("file"), "x");
  // Longer than the 255 bytes that common Linux file systems allow for one name, so the system
  // itself refuses the folder.
  std::string longName(300, 'n');
  struct Case {
    std::string path;
    int create;
    int code;
    std::string message;
  };
  // The message names the first folder that stops the walk, not the whole path: for a/b with
  // neither present it names a. A plain file in the way gives the same error whether it is in the
  // middle of the path or at its end, and whether or not creating is allowed.
  const Case cases[] = {
      {at("a") + "/b", 0, kErrDoesNotExist, "Directory does not exist: '" + at("a") + "'"},
      {at("file") + "/b", 1, kErrCreateFailed,
       "Cannot create path '" + at("file") + "' since a file already exists with this name"},
      {at("file"), 0, kErrCreateFailed,
       "Cannot create path '" + at("file") + "' since a file already exists with this name"},
      {at(longName), 1, kErrCreateFailed,
       "Failed to create directory '" + at(longName) + "':Reason - " + std::strerror(ENAMETOOLONG)},
  };
  for (const Case& c : cases) {
    trvClearError();
    EXPECT_EQ(trvMakePath(c.path.c_str(), c.create), c.code) << c.path;
    EXPECT_EQ(trvGetError(), c.code) << c.path;
    EXPECT_EQ(std::string(trvGetErrorMsg()), c.message);
  }
  // The case that named this folder passed 0 for create, so the lookup must have left nothing
  // behind.
  EXPECT_FALSE(fs::exists(at("a")));
}

TEST_F(FileUtils, TempNameMakesAnEmptyFileInTmpdir) {
  TmpDirSetting tmp(dir.string());
  char first[256], second[256];
  ASSERT_EQ(trvTempName(first, sizeof first), 0);
  ASSERT_EQ(trvTempName(second, sizeof second), 0);
  // The first file is still on disk when the second is made, so the names have to differ.
  EXPECT_STRNE(first, second);
  for (const char* name : {first, second}) {
    EXPECT_EQ(fs::path(name).parent_path(), dir);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the prefix.
    EXPECT_EQ(fs::path(name).filename().string().rfind("tarvel", 0), 0u) << name;
    EXPECT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(fs::file_size(name), 0u);
  }
}

// What another running instance may leave on the clipboard: only a file it
// could have made with trvTempName for this user.
TEST_F(FileUtils, OwnTempFilesAreTheProgramsFilesInTheTemporaryFolder) {
  fs::create_directory(at("temp"));
  // TMPDIR will name the folder through this link, so one file can be reached by two spellings of
  // its path, and both have to be accepted.
  fs::create_directory_symlink(at("temp"), at("through"));
  TmpDirSetting tmp(at("through"));
  char made[256];
  ASSERT_EQ(trvTempName(made, sizeof made), 0);
  const fs::path file = made;
  EXPECT_EQ(trvIsOwnTempFile(made), 1);
  EXPECT_EQ(trvIsOwnTempFile((fs::path(at("temp")) / file.filename()).c_str()), 1) << "the folder's links resolved";
  // Not made by trvTempName, yet accepted at the end: the prefix, the folder and being a regular
  // file decide, not a record of names handed out.
  std::ofstream(at("temp/tarvelfolder-less")) << "x";
  fs::create_directory(at("temp/tarvelsub"));
  std::ofstream(at("temp/tarvelsub/tarvelinside")) << "x";
  std::ofstream(at("temp/othername")) << "x";
  std::ofstream(at("tarvelbeside")) << "x";
  fs::create_symlink(made, at("temp/tarvellink"));
  // Each row breaks a condition: a folder, a file one level too deep, a name without the prefix, a
  // file outside the folder, a link to an accepted file, a bare name without its folder, empty
  // text, and a file that does not exist.
  const std::string rows[] = {at("temp/tarvelsub"), at("temp/tarvelsub/tarvelinside"), at("temp/othername"),
                              at("tarvelbeside"), at("temp/tarvellink"), file.filename().string(), "",
                              at("temp/tarvelmissing")};
  for (const std::string& path : rows) EXPECT_EQ(trvIsOwnTempFile(path.c_str()), 0) << path;
  EXPECT_EQ(trvIsOwnTempFile(at("temp/tarvelfolder-less").c_str()), 1);
  EXPECT_EQ(trvIsOwnTempFile(nullptr), 0);
}

TEST_F(FileUtils, TempNameThatDoesNotFitIsRefused) {
  TmpDirSetting tmp(dir.string());
  // The folder, thirteen characters for the slash and the name, and one for the terminator.
  std::size_t needed = dir.string().size() + std::strlen("/tarvelXXXXXX") + 1;
  std::vector<char> buffer(needed + 8, '#');
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, needed - 1}) {
    trvClearError();
    EXPECT_EQ(trvTempName(buffer.data(), size), kErrBufferTooSmall) << size;
    EXPECT_STREQ(trvGetErrorMsg(), "Buffer too small");
    EXPECT_EQ(buffer[0], '#') << "nothing written into a buffer of " << size;
  }
  // The refusals come before any file is made, so none is left behind under a name the caller
  // never received.
  EXPECT_TRUE(entries(dir).empty());
  EXPECT_EQ(trvTempName(buffer.data(), needed), 0);
  EXPECT_EQ(std::strlen(buffer.data()), needed - 1);
}

TEST_F(FileUtils, TempNameInAMissingFolderFails) {
  std::string missing = at("missing");
  TmpDirSetting tmp(missing);
  char name[256];
  trvClearError();
  EXPECT_EQ(trvTempName(name, sizeof name), kErrCreateFailed);
  // The message shows the pattern with its X characters still in place, and ends in a newline.
  EXPECT_EQ(std::string(trvGetErrorMsg()), "Temporary file " + missing + "/tarvelXXXXXX\n");
}

TEST_F(FileUtils, TempFileInGivesAnOpenDescriptor) {
  char name[512];
  // The folder is passed in, so TMPDIR plays no part. The caller owns the returned descriptor and
  // closes it.
  int fd = trvTempFileIn(dir.string().c_str(), name, sizeof name);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write(fd, "abc", 3), 3);
  close(fd);
  EXPECT_EQ(fs::path(name).parent_path(), dir);
  EXPECT_EQ(readFile(name), "abc");
  struct stat status;
  ASSERT_EQ(stat(name, &status), 0);
  // The mask drops the file type bits and leaves the permissions: only the owner may read or
  // write.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}
