/*
 * Creates and clears the files of a run on disk, with failures kept as state (an empty path, a
 * false flag) that callers test before use.
 */
#include "fuzz_files.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

#include "core/base/file_utils.h"

namespace folvo::fuzz {

namespace fs = std::filesystem;

RunFolder::RunFolder() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "folvo-fuzz-doc-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern then holds the real folder;
  // on failure path_ stays empty and ready() is false.
  if (!error && mkdtemp(pattern.data())) path_ = pattern;
}

RunFolder::~RunFolder() {
  std::error_code error;
  if (!path_.empty()) fs::remove_all(path_, error);
}

void RunFolder::empty() const {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(path_, error)) fs::remove_all(entry.path(), error);
}

TempFile::TempFile(const std::string& bytes) {
  if (trvTempName(path_, sizeof path_) != 0) {
    path_[0] = 0;
    return;
  }
  written_ = writeInput(path_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TempFile::~TempFile() {
  if (path_[0]) trvRemove(path_);
}

bool writeInput(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  // fclose runs first so the file is closed even after a short write, and a failed flush counts as
  // failure.
  return std::fclose(file) == 0 && written;
}

}  // namespace folvo::fuzz
