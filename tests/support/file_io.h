#pragma once
// Whole-file reads and writes for tests.
#include <filesystem>
#include <fstream>
#include <string>

namespace folvo::test {

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Read in blocks: a character at a time through a stream iterator took a
// test of rendered pages a fifth of its time in the sanitizer build.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace folvo::test
