/*
 * Finds the benchmark folder, from the environment or by climbing from the source directory, and
 * lists its PDFs.
 */
#include "bench_paths.h"

#include <cstdlib>

namespace folvo::bench {

std::filesystem::path benchDir() {
  if (const char* dir = std::getenv("FOLVO_BENCH_DIR")) return dir;
  // Each round tests the parent: /a/b tries /a/shared/bench, then /shared/bench, and stops at the
  // root.
  for (std::filesystem::path dir = FOLVO_SOURCE_DIR; dir.has_relative_path(); dir = dir.parent_path()) {
    std::error_code error;
    if (std::filesystem::is_directory(dir.parent_path() / "shared" / "bench", error))
      return dir.parent_path() / "shared" / "bench";
  }
  return {};
}

std::vector<std::filesystem::path> benchFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = benchDir();
  std::error_code error;
  if (dir.empty()) return files;
  // With `error` passed, a folder that cannot be opened gives an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    if (entry.path().extension() == ".pdf") files.push_back(entry.path());
  return files;
}

}  // namespace folvo::bench
