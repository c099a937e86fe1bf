/*
 * Copies files onto an open stream and as whole replacements, and checks that a failed replacement
 * leaves the old target and no stray file. A replacement is written to a temporary file first and
 * becomes visible at the commit, so the tests list the folder afterwards to find leftovers.
 * Failures are brought about by missing paths, the allocation limit, a device that is always full
 * and a limit on file size.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/base/alloc.h"
#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "file_test_helpers.h"

namespace fs = std::filesystem;
using folvo::test::entries;
using folvo::test::patternBytes;
using folvo::test::readFile;
using folvo::test::writeFile;

namespace {

class FileCopy : public folvo::test::ScratchTest {
 protected:
  // A test can end with a limit still set, as CopyFileFailures does.
  void TearDown() override {
    trvSetAllocationLimit(-1);
    ScratchTest::TearDown();
  }
};

// Lets this process write files of at most `bytes` bytes: a write past that
// fails (EFBIG) as it would on a full disk.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // Past the limit the system sends SIGXFSZ, which by default ends the process; when it is
    // ignored, the write returns EFBIG instead. So it is ignored before the limit drops, and the
    // old handler returns only after the limit is back.
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
  }
  rlimit saved;
  void (*oldHandler)(int);
};

mode_t permissions(const std::string& path) {
  struct stat status;
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

}  // namespace

TEST_F(FileCopy, CopyFileAppendsToAStream) {
  // Empty, one byte, a power of two, and 3 * 32768 + 1697 bytes, which leaves an odd rest.
  for (std::size_t size : {0u, 1u, 32768u, 100001u}) {
    std::string bytes = patternBytes(size);
    writeFile(at("source"), bytes);
    FILE* out = std::fopen(at("out").c_str(), "wb");
    std::fputs("head", out);
    EXPECT_EQ(CopyFile(out, at("source").c_str()), 0) << size;
    std::fclose(out);
    EXPECT_EQ(readFile(at("out")), "head" + bytes) << size;
  }
}

TEST_F(FileCopy, CopyFileFailures) {
  FILE* out = std::fopen(at("out").c_str(), "wb");
  std::string missing = at("missing");
  EXPECT_EQ(CopyFile(out, missing.c_str()), kErrOpenFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()),
            "Open failed on '" + missing + "'; reason '" + std::strerror(ENOENT) + "'");

  fs::create_directory(at("folder"));
  // A folder can be opened for reading, so the failure comes from the read.
  EXPECT_EQ(CopyFile(out, at("folder").c_str()), kErrReadFailed);

  writeFile(at("source"), "abc");
  trvSetAllocationLimit(0);
  EXPECT_EQ(CopyFile(out, at("source").c_str()), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "File copy");
  std::fclose(out);
}

TEST_F(FileCopy, CopyFileReportsAFullDisk) {
  // Small copies fail when flushed, large ones on the write itself.
  for (std::size_t size : {100u, 100000u}) {
    writeFile(at("source"), patternBytes(size));
    // Writes to this device fail with ENOSPC, so no real disk has to be filled.
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    trvClearError();
    EXPECT_EQ(CopyFile(full, at("source").c_str()), kErrWriteFailed) << size;
    EXPECT_EQ(std::string(trvGetErrorMsg()), std::string("Write failed: ") + std::strerror(ENOSPC)) << size;
    std::fclose(full);
  }
}

TEST_F(FileCopy, FileCopyReplacesTheTargetWhole) {
  for (std::size_t size : {0u, 1u, 32768u, 100001u}) {
    std::string bytes = patternBytes(size);
    writeFile(at("source"), bytes);
    // Longer than the copies of 0 and 1 bytes, so a target written over in place would keep its
    // tail.
    writeFile(at("target"), "old contents that are longer than some copies");
    EXPECT_EQ(trvFileCopy(at("source").c_str(), at("target").c_str()), 0) << size;
    EXPECT_EQ(readFile(at("target")), bytes) << size;
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"source", "target"})) << size;
  }
}

TEST_F(FileCopy, FileCopyKeepsPermissionsAndLinks) {
  writeFile(at("source"), "new");
  writeFile(at("target"), "old");
  chmod(at("target").c_str(), 0640);
  ASSERT_EQ(trvFileCopy(at("source").c_str(), at("target").c_str()), 0);
  EXPECT_EQ(permissions(at("target")), 0640u);

  // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the fresh file gets 0666 & ~022 = 0644.
  mode_t mask = umask(0);
  umask(mask);
  ASSERT_EQ(trvFileCopy(at("source").c_str(), at("fresh").c_str()), 0);
  EXPECT_EQ(permissions(at("fresh")), 0666u & ~mask);

  fs::create_directory(at("real"));
  writeFile(at("real/doc"), "old");
  fs::create_symlink("real/doc", at("link"));
  // The copy has to go through the link; replacing the link itself would leave the old text in
  // real/doc.
  ASSERT_EQ(trvFileCopy(at("source").c_str(), at("link").c_str()), 0);
  EXPECT_TRUE(fs::is_symlink(at("link")));
  EXPECT_EQ(readFile(at("real/doc")), "new");
  EXPECT_EQ(entries(at("real")), std::vector<std::string>{"doc"});
}

TEST_F(FileCopy, FileCopyOntoItselfKeepsTheContents) {
  std::string bytes = patternBytes(50000);
  writeFile(at("doc"), bytes);
  // Source and target are one file here, so emptying the target before reading the source would
  // lose the data.
  EXPECT_EQ(trvFileCopy(at("doc").c_str(), at("doc").c_str()), 0);
  EXPECT_EQ(readFile(at("doc")), bytes);
}

TEST_F(FileCopy, FileCopyFailuresLeaveTheTargetAlone) {
  fs::create_directory(at("folder"));
  writeFile(at("source"), "new");
  writeFile(at("target"), "old");
  std::string missingFolderTarget = at("nowhere/target");
  struct Case {
    std::string source, target;
    int code;
    std::string message;  // empty: not checked
  };
  // The cases fail at different steps: opening the source, creating a file in a folder that does
  // not exist, and reading the source.
  const Case cases[] = {
      {at("missing"), at("target"), kErrOpenFailed,
       "Open failed on '" + at("missing") + "'; reason '" + std::strerror(ENOENT) + "'"},
      {at("source"), missingFolderTarget, kErrCreateFailed,
       "Cannot create file '" + missingFolderTarget + "': " + std::strerror(ENOENT)},
      {at("folder"), at("target"), kErrReadFailed, ""},
  };
  for (const Case& c : cases) {
    trvClearError();
    EXPECT_EQ(trvFileCopy(c.source.c_str(), c.target.c_str()), c.code) << c.source << " -> " << c.target;
    if (!c.message.empty()) {
      EXPECT_EQ(std::string(trvGetErrorMsg()), c.message);
    }
    EXPECT_EQ(readFile(at("target")), "old");
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"folder", "source", "target"}));
  }
  // The copy buffer is the fourth allocation, after the temporary file exists.
  trvSetAllocationLimit(3);
  EXPECT_EQ(trvFileCopy(at("source").c_str(), at("target").c_str()), kErrOutOfMemory);
  trvSetAllocationLimit(-1);
  EXPECT_STREQ(trvGetErrorMsg(), "File copy");
  EXPECT_EQ(readFile(at("target")), "old");
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"folder", "source", "target"}));
}

TEST_F(FileCopy, FileCopyThatRunsOutOfSpaceLeavesTheTargetAlone) {
  writeFile(at("source"), patternBytes(200000));
  writeFile(at("target"), "old");
  {
    // The source has 200000 bytes, so the copy fails partway. The scope ends before the files are
    // checked, so the limit is gone by then.
    FileSizeLimit limit(65536);
    trvClearError();
    EXPECT_EQ(trvFileCopy(at("source").c_str(), at("target").c_str()), kErrWriteFailed);
  }
  EXPECT_EQ(std::string(trvGetErrorMsg()), std::string("Write failed: ") + std::strerror(EFBIG));
  EXPECT_EQ(readFile(at("target")), "old");
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"source", "target"}));
}

TEST_F(FileCopy, AtomicFileCommitAndAbort) {
  writeFile(at("doc"), "old");
  TRVAtomicFile* file = trvAtomicFileOpen(at("doc").c_str());
  ASSERT_NE(file, nullptr);
  // A rename replaces a file in one step only within a file system, hence a temporary file beside
  // the target.
  EXPECT_EQ(fs::path(file->tempPath).parent_path(), dir);
  std::fputs("draft", file->stream);
  trvAtomicFileAbort(file);
  EXPECT_EQ(readFile(at("doc")), "old");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"doc"});

  // The first round turns "old" into "final" with durable set, the second "final" into "again"
  // without it.
  for (bool durable : {true, false}) {
    file = trvAtomicFileOpen(at("doc").c_str());
    ASSERT_NE(file, nullptr);
    file->durable = durable;
    std::fputs(durable ? "final" : "again", file->stream);
    EXPECT_EQ(readFile(at("doc")), durable ? "old" : "final");  // nothing visible before the commit
    EXPECT_EQ(trvAtomicFileCommit(file), 0);
    EXPECT_EQ(readFile(at("doc")), durable ? "final" : "again");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"doc"});
  }
  trvAtomicFileAbort(nullptr);
}

TEST_F(FileCopy, AtomicFileCommitReportsAnEarlierWriteError) {
  writeFile(at("doc"), "old");
  // A commit without syncing checks the writes as strictly.
  for (bool durable : {true, false}) {
    TRVAtomicFile* file = trvAtomicFileOpen(at("doc").c_str());
    ASSERT_NE(file, nullptr);
    file->durable = durable;
    {
      // The writer ignores fwrite's result; the commit still sees the failure.
      FileSizeLimit limit(4096);
      std::string bytes = patternBytes(100000);
      // 100000 bytes go past the limit of 4096, so writing already fails here, before the commit
      // is called.
      std::fwrite(bytes.data(), 1, bytes.size(), file->stream);
      trvClearError();
      EXPECT_EQ(trvAtomicFileCommit(file), kErrWriteFailed) << durable;
    }
    EXPECT_EQ(readFile(at("doc")), "old");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"doc"});
  }
}

TEST_F(FileCopy, AtomicFileOpenWithoutMemoryLeavesNoTemporaryFile) {
  // Three allocations come before the copy buffer, so limits 0, 1 and 2 make each of them fail in
  // turn. The doc file does not exist in this test, so the folder must be wholly empty.
  for (long limit : {0L, 1L, 2L}) {
    trvSetAllocationLimit(limit);
    EXPECT_EQ(trvAtomicFileOpen(at("doc").c_str()), nullptr) << limit;
    trvSetAllocationLimit(-1);
    EXPECT_EQ(trvGetError(), kErrOutOfMemory);
    EXPECT_TRUE(entries(dir).empty()) << limit;
  }
}
