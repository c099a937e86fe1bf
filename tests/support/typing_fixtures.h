#pragma once
// The typing fixtures of tests/fixtures/typing (make_typing_fixtures.py):
// where they are, and the widths of their Type 3 letters.
#include <filesystem>
#include <string_view>

#include "support/test_paths.h"

namespace folvo::test {

inline std::filesystem::path typingFixture(const char* name) {
  return sourceDir() / "tests" / "fixtures" / "typing" / name;
}

// A word of the fixtures' Type 3 letters at 10 points, in points: i j l t
// three tenths of an em wide, m w seven, the others five.
inline float type3WordWidth(std::string_view word) {
  float width = 0;
  for (char c : word) width += std::string_view("ijlt").find(c) != std::string_view::npos ? 3
                               : std::string_view("mw").find(c) != std::string_view::npos ? 7
                                                                                           : 5;
  return width;
}

}  // namespace folvo::test
