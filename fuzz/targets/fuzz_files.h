#pragma once
// Files for the targets that take a whole document: a private folder per
// process, a temporary file, and the input written into them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace folvo::fuzz {

// A private folder for the files of one run, emptied after each run and
// removed when the process ends.
class RunFolder {
 public:
  RunFolder();
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  bool ready() const { return !path_.empty(); }
  std::string file(const char* name) const { return (path_ / name).string(); }

  // Deletes whatever a run left, the save's own temporary files included.
  void empty() const;

 private:
  std::filesystem::path path_;
};

// A document's bytes written to a fresh temporary file, deleted with this.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  // The file's path; null when it could not be written.
  const char* path() const { return path_[0] && written_ ? path_ : nullptr; }

 private:
  char path_[4096] = {};
  bool written_ = true;
};

// Writes the input whole to `path`; false when it cannot.
bool writeInput(const std::string& path, const uint8_t* data, size_t size);

}  // namespace folvo::fuzz
