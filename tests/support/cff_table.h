#pragma once
// The bare CFF program of an OpenType file of CFF outlines, as a PDF embeds
// it (FontFile3 /Type1C).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fonts/sfnt/tt_reader.h"

namespace folvo::test {

// The 'CFF ' table of the OpenType file `file` (its bytes); empty when there
// is none.
inline std::string cffTableOf(const std::string& file) {
  TTTableEntry* tables = nullptr;
  int32_t count = 0;
  if (fpTTReadOffsetTable(reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()), &tables,
                          &count) != 0)
    return {};
  std::string table;
  for (int32_t k = 0; k < count; ++k)
    if (std::strcmp(tables[k].tag, "CFF ") == 0) table = file.substr(tables[k].offset, tables[k].length);
  std::free(tables);
  return table;
}

}  // namespace folvo::test
