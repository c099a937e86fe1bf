#include "support/test_paths.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <unistd.h>

namespace folvo::test {

std::filesystem::path sourceDir() {
  if (const char* dir = std::getenv("FOLVO_SOURCE_DIR")) return dir;
  return FOLVO_TEST_SOURCE_DIR;
}

std::filesystem::path fixture(const std::string& name) { return sourceDir() / "tests" / "fixtures" / name; }

namespace {

// The folder `name` of the "shared" folder beside (or above) the checkout,
// or the one the environment variable `variable` names.
std::filesystem::path sharedDir(const char* variable, const char* name) {
  std::error_code ec;
  if (const char* env = std::getenv(variable))
    return std::filesystem::is_directory(env, ec) ? std::filesystem::path(env) : std::filesystem::path();
  for (auto dir = sourceDir(); dir.has_relative_path(); dir = dir.parent_path()) {
    auto candidate = dir.parent_path() / "shared" / name;
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace

std::filesystem::path corpusDir() { return sharedDir("FOLVO_CORPUS", "corpus"); }

std::filesystem::path benchDir() { return sharedDir("FOLVO_BENCH_DIR", "bench"); }

namespace {

// `relative` in the nearest folder above the test executable that holds it.
std::filesystem::path aboveExecutable(const std::filesystem::path& relative) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path dir = exe.parent_path(); dir.has_relative_path(); dir = dir.parent_path()) {
    fs::path candidate = dir / relative;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace

std::filesystem::path assembledDataFile(const std::string& relative) {
  return aboveExecutable(std::filesystem::path("data") / relative);
}

std::filesystem::path probeProgram() { return aboveExecutable("tools/fvprobe/fvprobe"); }

std::filesystem::path assembledCMapDir() { return assembledDataFile("cmaps/Identity-H").parent_path(); }

std::filesystem::path assembledFontsDir() { return assembledDataFile("fonts/fonts.dir").parent_path(); }

namespace {

// Every scratch folder made by this process, removed when it ends, so that
// a test that keeps its folder for a later test (or forgets it) leaves
// nothing behind in the temporary folder.
class ScratchFolders {
 public:
  ~ScratchFolders() {
    std::error_code ignored;
    for (const auto& dir : dirs_) std::filesystem::remove_all(dir, ignored);
  }
  void add(const std::filesystem::path& dir) { dirs_.push_back(dir); }

 private:
  std::vector<std::filesystem::path> dirs_;
};

ScratchFolders& scratchFolders() {
  static ScratchFolders folders;
  return folders;
}

}  // namespace

std::filesystem::path scratchDir(const std::string& name) {
  // Names of parameterised tests hold '/': one folder, not a tree.
  std::string flat = name;
  std::replace(flat.begin(), flat.end(), '/', '_');
  auto dir = std::filesystem::temp_directory_path() / ("folvo-test-" + flat + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  scratchFolders().add(dir);
  return dir;
}

}  // namespace folvo::test
