/*
 * Wraps plain test bytes as the two stream filters expect them, returning a new string each time.
 */
#include "support/encode_helpers.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace folvo::test {

std::string deflate(const std::string& data, int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                      static_cast<uLong>(data.size()), level),
            Z_OK);
  // compressBound() gave the worst-case size; compress2() has since put the real length in `size`,
  // so the unused tail is cut off.
  out.resize(size);
  return out;
}

std::string asciiHex(const std::string& data) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : data) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out + ">";
}

}  // namespace folvo::test
