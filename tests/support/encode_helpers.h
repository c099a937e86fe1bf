#pragma once
// Encoders for building filtered stream data in tests.
#include <string>

namespace folvo::test {

// `data` through zlib at `level` (a zlib stream, as /FlateDecode reads it).
std::string deflate(const std::string& data, int level = 9);

// `data` as upper-case ASCII hex digits with the closing '>'.
std::string asciiHex(const std::string& data);

}  // namespace folvo::test
