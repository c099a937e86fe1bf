#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/encoding/pdfdoc.h"

namespace {

// A special code and its characters, four hexadecimal digits per unit.
struct SpecialText {
  uint8_t code;
  const char* hex;
};

// 0x1F is the ASCII tilde: text strings use it for "~", not the small tilde.
const SpecialText kSpecialTexts[] = {
    {0x18, "02D8"}, {0x19, "02C7"}, {0x1A, "02C6"}, {0x1B, "02D9"}, {0x1C, "02DD"}, {0x1D, "02DB"},
    {0x1E, "02DA"}, {0x1F, "007E"}, {0x80, "2022"}, {0x81, "2020"}, {0x82, "2021"}, {0x83, "2026"},
    {0x84, "2014"}, {0x85, "2013"}, {0x86, "0192"}, {0x87, "2044"}, {0x88, "2039"}, {0x89, "203A"},
    {0x8A, "2212"}, {0x8B, "2030"}, {0x8C, "201E"}, {0x8D, "201C"}, {0x8E, "201D"}, {0x8F, "2018"},
    {0x90, "2019"}, {0x91, "201A"}, {0x92, "2122"}, {0x93, "FB01"}, {0x94, "FB02"}, {0x95, "0141"},
    {0x96, "0152"}, {0x97, "0160"}, {0x98, "0178"}, {0x99, "017D"}, {0x9A, "0131"}, {0x9B, "0142"},
    {0x9C, "0153"}, {0x9D, "0161"}, {0x9E, "017E"}, {0xA0, "20AC"},
};

constexpr std::size_t kHexPerUnit = 4;

// The slots point into one block holding every text with its terminator.
struct SpecialTable {
  char16_t* block = nullptr;
  const char16_t* slots[256] = {};
};
SpecialTable gTable;

std::size_t blockUnits() {
  std::size_t units = 0;
  for (const SpecialText& special : kSpecialTexts) units += std::strlen(special.hex) / kHexPerUnit + 1;
  return units;
}

// Writes the units of `hex` and a terminator at `out`; returns the next free unit.
char16_t* convertHex(const char* hex, char16_t* out) {
  std::size_t length = std::strlen(hex);
  for (std::size_t i = 0; i + kHexPerUnit <= length; i += kHexPerUnit) {
    unsigned value = 0;
    std::from_chars(hex + i, hex + i + kHexPerUnit, value, 16);
    *out++ = static_cast<char16_t>(value);
  }
  *out++ = u'\0';
  return out;
}

}  // namespace

int fpPDFDocTableInit() {
  fpPDFDocTableFree();
  auto* block = static_cast<char16_t*>(trvMalloc(blockUnits() * sizeof(char16_t), "PDFDocEncoding table"));
  if (!block) return kErrOutOfMemory;
  gTable.block = block;
  for (const SpecialText& special : kSpecialTexts) {
    gTable.slots[special.code] = block;
    block = convertHex(special.hex, block);
  }
  return 0;
}

void fpPDFDocTableFree() {
  std::free(gTable.block);
  gTable = SpecialTable{};
}

const char16_t* fpPDFDocSpecial(int code) { return code >= 0 && code < 256 ? gTable.slots[code] : nullptr; }

int fpPDFDocCodeOfUnicode(int unicode) {
  for (int code = 0; code < 256; ++code)
    if (gTable.slots[code] && gTable.slots[code][0] == unicode) return code;
  return -1;
}
