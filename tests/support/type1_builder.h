#pragma once
// Hand-made Type 1 font programs for tests: clear text, then a part under
// the eexec cipher.
#include <cstdint>
#include <string>

namespace folvo::test {

// The eexec cipher over `plain`, after four lead bytes.
inline std::string eexecEncrypt(const std::string& plain) {
  std::string cipher;
  uint16_t key = 55665;
  for (char p : std::string("\x12\x34\x56\x78", 4) + plain) {
    auto c = static_cast<uint8_t>(static_cast<uint8_t>(p) ^ (key >> 8));
    key = static_cast<uint16_t>((c + key) * 52845u + 22719u);
    cipher += static_cast<char>(c);
  }
  return cipher;
}

// A program defining /`name` in its encrypted part (with an optional PFB
// segment header before it), after `clear` text.
struct Type1Program {
  std::string clear = "currentfile eexec\r\n";
  std::string secret;
  bool segmentHeader = false;
  explicit Type1Program(const std::string& name = "Secret")
      : secret("/" + name + " << /FontName /" + name +
               " /Encoding StandardEncoding /CharStrings << /A 1 /B 2 >> "
               "/Private << /BlueValues [] >> >> definefont mark currentfile closefile") {}
  std::string text() const {
    return clear + (segmentHeader ? std::string("\x80\x02\0\0\0\0", 6) : "") + eexecEncrypt(secret) +
           "\n0000 cleartomark\n";
  }
  long length1() const { return static_cast<long>(clear.size()); }
  long length2() const { return static_cast<long>(secret.size() + 4); }
};

}  // namespace folvo::test
