#pragma once
// Passwords and key strings handed to the security functions as bytes.
#include <cstdint>
#include <string>

namespace folvo::test {

inline const uint8_t* bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }
inline const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }
inline int length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace folvo::test
