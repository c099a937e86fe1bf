// Temporary files of atomic writes that a crash or a kill could leave in the
// target's folder: none where the file system makes nameless files, and
// those left elsewhere removed by the next atomic write into the folder
// once no process holds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "core/base/atomic_file.h"
#include "core/base/temp_leftovers.h"
#include "file_test_helpers.h"

using folvo::test::entries;
using folvo::test::writeFile;

namespace {

class TempLeftovers : public folvo::test::ScratchTest {};

// Gives the file at `path` a modification time `seconds` before now.
void ageFile(const std::string& path, int seconds) {
  struct timespec times[2] = {};
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A writer killed before its commit: the folder keeps the target as it was
// and no temporary file, once another write has come by where the file
// system keeps names.
TEST_F(TempLeftovers, AWriterKilledBeforeItsCommitLeavesNothing) {
  writeFile(at("doc"), "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TRVAtomicFile* file = trvAtomicFileOpen(at("doc").c_str());
    if (file) {
      std::fputs("half written", file->stream);
      std::fflush(file->stream);
    }
    _exit(file ? 0 : 1);  // as a kill would end it: no commit, no abort
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // What it left counts as older than this process, as if this one had
  // started after the kill.
  for (const std::string& name : entries(dir))
    if (name != "doc") ageFile(at(name), 60);
  TRVAtomicFile* probe = trvAtomicFileOpen(at("probe").c_str());
  ASSERT_NE(probe, nullptr);
  if (probe->nameless) {
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"doc"}));  // nothing at all to clear
  }
  trvAtomicFileAbort(probe);
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"doc"}));
  EXPECT_EQ(folvo::test::readFile(at("doc")), "old");
}

TEST_F(TempLeftovers, TheNextWriteRemovesThoseNoProcessHolds) {
  for (const char* name : {"tarvelAbC123.part", "tarvelQWERTY", "tarvel.part", "tarvelXyZ789.part"}) {
    writeFile(at(name), "written before this process started");
    ageFile(at(name), 24 * 60 * 60);
  }
  const int held = open(at("tarvelXyZ789.part").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  TRVAtomicFile* file = trvAtomicFileOpen(at("doc").c_str());
  ASSERT_NE(file, nullptr);
  std::fputs("new", file->stream);
  EXPECT_EQ(trvAtomicFileCommit(file), 0);
  close(held);
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"doc", "tarvel.part", "tarvelQWERTY", "tarvelXyZ789.part"}));
}

// A temporary file written since this process started may be another
// writer's between its close and its rename: it stays, held or not.
TEST_F(TempLeftovers, FilesNewerThanTheProcessStay) {
  writeFile(at("tarvelNeW123.part"), "another writer's, about to be renamed");
  TRVAtomicFile* file = trvAtomicFileOpen(at("doc").c_str());
  ASSERT_NE(file, nullptr);
  std::fputs("new", file->stream);
  EXPECT_EQ(trvAtomicFileCommit(file), 0);
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"doc", "tarvelNeW123.part"}));
}

TEST_F(TempLeftovers, NamesTakeTheTemplatesShape) {
  std::string buffer(dir.string().size() + 1 + kTempLeftoverNameSize, '\0');
  trvTempLeftoverTemplate(buffer.data(), dir.c_str());
  EXPECT_EQ(std::string(buffer.c_str()), at("tarvelXXXXXX.part"));
  const int fd = trvTempLeftoverCreate(buffer.data());
  ASSERT_GE(fd, 0);
  const std::string name = std::filesystem::path(buffer.c_str()).filename();
  EXPECT_EQ(name.size(), kTempLeftoverNameSize - 1);
  EXPECT_NE(name, "tarvelXXXXXX.part");
  // The file is held: another open cannot take its lock.
  const int other = open(buffer.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  close(fd);
  unlink(buffer.c_str());
}

}  // namespace
