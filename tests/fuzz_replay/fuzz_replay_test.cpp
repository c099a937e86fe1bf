// Replays the kept fuzz inputs through their targets under the sanitizers:
// the seeds, and every input that once made a target fail, so that those
// faults stay fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "support/file_io.h"
#include "support/test_paths.h"

// Test names show the target's name rather than its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

const char* const kInputFolders[] = {"seeds", "regressions"};

fs::path fuzzDir() { return folvo::test::sourceDir() / "fuzz"; }

// The files of a folder in name order; names starting with a dot (the
// placeholder of an empty folder) are no inputs.
std::vector<fs::path> inputsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzFolders, MatchTheTargets) {
  for (const char* kind : kInputFolders) {
    for (size_t k = 0; k < kFuzzTargetCount; ++k)
      EXPECT_TRUE(fs::is_directory(fuzzDir() / kind / kFuzzTargets[k].name)) << kind << "/" << kFuzzTargets[k].name;
    for (const auto& entry : fs::directory_iterator(fuzzDir() / kind))
      EXPECT_NE(fuzzTargetFind(entry.path().filename().c_str()), nullptr) << entry.path();
  }
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, KeptInputsRunCleanly) {
  const FuzzTarget& target = GetParam();
  for (const char* kind : kInputFolders) {
    for (const fs::path& file : inputsIn(fuzzDir() / kind / target.name)) {
      // Named before the run: a fault aborts the process, leaving no trace.
      std::fprintf(stderr, "replaying %s\n", file.c_str());
      const std::string bytes = folvo::test::readFile(file);
      EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << file;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kFuzzTargets, kFuzzTargets + kFuzzTargetCount),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
