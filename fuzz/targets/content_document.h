#pragma once
// The fixed one-page document of the content targets: every kind of
// resource content can name (fonts, an image, a form, a graphics state,
// colour spaces, a property list), with the input as the page's content
// stream, written to a temporary file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace folvo::fuzz {

// The document's bytes with `data` as the page's content stream (the last
// object, ahead of the cross-reference table). Its page is 200 x 100 points.
std::string contentDocument(const uint8_t* data, size_t size);

// The bytes written to a fresh temporary file, deleted with this.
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

}  // namespace folvo::fuzz
