/*
 * Finds the fax code word at the front of a group of bits with a single table access. The code
 * words are written as text, and the compiler expands them into three tables: white runs, black
 * runs and modes, with the extended make-up codes entered in both run tables. Each table has a
 * slot for every possible bit group of its width, and a code shorter than the width fills all
 * slots that begin with it. The two lookup functions only mask the bits and index, so no state is
 * kept between calls.
 */
#include "core/filters/ccitt_codes_internal.h"

#include <array>
#include <cstddef>

namespace {

// The bits are kept as text because leading zeros belong to a code and its length is part of its
// identity.
struct CodeText {
  uint16_t run;
  const char* bits;
};

// No code here may be the beginning of another or of an extended code: the table builder
// overwrites slots without checking, so the later entry would silently win.
constexpr CodeText kWhiteCodes[] = {
    {0, "00110101"},     {1, "000111"},       {2, "0111"},         {3, "1000"},
    {4, "1011"},         {5, "1100"},         {6, "1110"},         {7, "1111"},
    {8, "10011"},        {9, "10100"},        {10, "00111"},       {11, "01000"},
    {12, "001000"},      {13, "000011"},      {14, "110100"},      {15, "110101"},
    {16, "101010"},      {17, "101011"},      {18, "0100111"},     {19, "0001100"},
    {20, "0001000"},     {21, "0010111"},     {22, "0000011"},     {23, "0000100"},
    {24, "0101000"},     {25, "0101011"},     {26, "0010011"},     {27, "0100100"},
    {28, "0011000"},     {29, "00000010"},    {30, "00000011"},    {31, "00011010"},
    {32, "00011011"},    {33, "00010010"},    {34, "00010011"},    {35, "00010100"},
    {36, "00010101"},    {37, "00010110"},    {38, "00010111"},    {39, "00101000"},
    {40, "00101001"},    {41, "00101010"},    {42, "00101011"},    {43, "00101100"},
    {44, "00101101"},    {45, "00000100"},    {46, "00000101"},    {47, "00001010"},
    {48, "00001011"},    {49, "01010010"},    {50, "01010011"},    {51, "01010100"},
    {52, "01010101"},    {53, "00100100"},    {54, "00100101"},    {55, "01011000"},
    {56, "01011001"},    {57, "01011010"},    {58, "01011011"},    {59, "01001010"},
    {60, "01001011"},    {61, "00110010"},    {62, "00110011"},    {63, "00110100"},
    {64, "11011"},       {128, "10010"},      {192, "010111"},     {256, "0110111"},
    {320, "00110110"},   {384, "00110111"},   {448, "01100100"},   {512, "01100101"},
    {576, "01101000"},   {640, "01100111"},   {704, "011001100"},  {768, "011001101"},
    {832, "011010010"},  {896, "011010011"},  {960, "011010100"},  {1024, "011010101"},
    {1088, "011010110"}, {1152, "011010111"}, {1216, "011011000"}, {1280, "011011001"},
    {1344, "011011010"}, {1408, "011011011"}, {1472, "010011000"}, {1536, "010011001"},
    {1600, "010011010"}, {1664, "011000"},    {1728, "010011011"},
};

// The longest codes here have 13 digits, which is the index width of the run tables. A longer one
// would make the shift count in spread negative, which stops compilation.
constexpr CodeText kBlackCodes[] = {
    {0, "0000110111"},     {1, "010"},            {2, "11"},             {3, "10"},
    {4, "011"},            {5, "0011"},           {6, "0010"},           {7, "00011"},
    {8, "000101"},         {9, "000100"},         {10, "0000100"},       {11, "0000101"},
    {12, "0000111"},       {13, "00000100"},      {14, "00000111"},      {15, "000011000"},
    {16, "0000010111"},    {17, "0000011000"},    {18, "0000001000"},    {19, "00001100111"},
    {20, "00001101000"},   {21, "00001101100"},   {22, "00000110111"},   {23, "00000101000"},
    {24, "00000010111"},   {25, "00000011000"},   {26, "000011001010"},  {27, "000011001011"},
    {28, "000011001100"},  {29, "000011001101"},  {30, "000001101000"},  {31, "000001101001"},
    {32, "000001101010"},  {33, "000001101011"},  {34, "000011010010"},  {35, "000011010011"},
    {36, "000011010100"},  {37, "000011010101"},  {38, "000011010110"},  {39, "000011010111"},
    {40, "000001101100"},  {41, "000001101101"},  {42, "000011011010"},  {43, "000011011011"},
    {44, "000001010100"},  {45, "000001010101"},  {46, "000001010110"},  {47, "000001010111"},
    {48, "000001100100"},  {49, "000001100101"},  {50, "000001010010"},  {51, "000001010011"},
    {52, "000000100100"},  {53, "000000110111"},  {54, "000000111000"},  {55, "000000100111"},
    {56, "000000101000"},  {57, "000001011000"},  {58, "000001011001"},  {59, "000000101011"},
    {60, "000000101100"},  {61, "000001011010"},  {62, "000001100110"},  {63, "000001100111"},
    {64, "0000001111"},    {128, "000011001000"}, {192, "000011001001"}, {256, "000001011011"},
    {320, "000000110011"}, {384, "000000110100"}, {448, "000000110101"}, {512, "0000001101100"},
    {576, "0000001101101"}, {640, "0000001001010"}, {704, "0000001001011"},
    {768, "0000001001100"}, {832, "0000001001101"}, {896, "0000001110010"},
    {960, "0000001110011"}, {1024, "0000001110100"}, {1088, "0000001110101"},
    {1152, "0000001110110"}, {1216, "0000001110111"}, {1280, "0000001010010"},
    {1344, "0000001010011"}, {1408, "0000001010100"}, {1472, "0000001010101"},
    {1536, "0000001011010"}, {1600, "0000001011011"}, {1664, "0000001100100"},
    {1728, "0000001100101"},
};

// Make-up codes for long runs, the same for both colours.
constexpr CodeText kExtendedCodes[] = {
    {1792, "00000001000"},  {1856, "00000001100"},  {1920, "00000001101"},
    {1984, "000000010010"}, {2048, "000000010011"}, {2112, "000000010100"},
    {2176, "000000010101"}, {2240, "000000010110"}, {2304, "000000010111"},
    {2368, "000000011100"}, {2432, "000000011101"}, {2496, "000000011110"},
    {2560, "000000011111"},
};

// The offset carries meaning for vertical modes only; the other rows hold 0.
struct ModeText {
  FaxMode mode;
  int8_t offset;
  const char* bits;
};

// Together these codes cover 127 of the 128 seven-bit patterns. Only seven zeros match none of
// them.
constexpr ModeText kModeCodes[] = {
    {kFaxModeVertical, 0, "1"},        {kFaxModeVertical, 1, "011"},
    {kFaxModeVertical, 2, "000011"},   {kFaxModeVertical, 3, "0000011"},
    {kFaxModeVertical, -1, "010"},     {kFaxModeVertical, -2, "000010"},
    {kFaxModeVertical, -3, "0000010"}, {kFaxModeHorizontal, 0, "001"},
    {kFaxModePass, 0, "0001"},         {kFaxModeExtension, 0, "0000001"},
};

struct CodeBits {
  uint32_t value;
  int length;
};

// The length has to travel with the value, since the number alone loses leading zeros: "0111" and
// "000111" both give 7, with lengths 4 and 6.
constexpr CodeBits parseBits(const char* text) {
  CodeBits bits{0, 0};
  for (; text[bits.length]; ++bits.length) bits.value = bits.value << 1 | (text[bits.length] == '1');
  return bits;
}

// Every bit pattern that starts with a code gets that code's entry.
template <std::size_t N, typename Entry>
constexpr void spread(std::array<Entry, N>& table, int width, const char* text, Entry entry) {
  CodeBits bits = parseBits(text);
  // The code is moved to the top of the index and the bits below it run through all their values.
  // White run 2, "0111", has value 7 and length 4: at width 13 it starts at 7 << 9 = 3584 and
  // fills 512 slots, 3584 to 4095.
  uint32_t first = bits.value << (width - bits.length);
  uint32_t count = 1u << (width - bits.length);
  for (uint32_t i = 0; i < count; ++i) table[first + i] = entry;
}

template <std::size_t N>
constexpr void spreadRuns(std::array<FaxRunCode, N>& table, const CodeText* codes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // The length is stored beside the run because the slot index no longer tells how many of its
    // bits belong to the code.
    uint8_t length = static_cast<uint8_t>(parseBits(codes[i].bits).length);
    spread(table, kFaxRunCodeBits, codes[i].bits, FaxRunCode{codes[i].run, length});
  }
}

using RunTable = std::array<FaxRunCode, 1u << kFaxRunCodeBits>;

template <std::size_t N>
constexpr RunTable makeRunTable(const CodeText (&codes)[N]) {
  // Value-initialisation leaves length 0 in slots that no code fills. Run 0 could not mark them,
  // as it is a real code in both colours.
  RunTable table{};
  spreadRuns(table, codes, N);
  // These codes all start with seven zeros, while no white or black code starts with more than
  // six, so they overwrite none of the slots filled just before.
  spreadRuns(table, kExtendedCodes, std::size(kExtendedCodes));
  return table;
}

constexpr std::array<FaxModeCode, 1u << kFaxModeCodeBits> makeModeTable() {
  // An unfilled slot reads as kFaxModeNone, the enumerator with value 0, and length 0.
  std::array<FaxModeCode, 1u << kFaxModeCodeBits> table{};
  for (const ModeText& code : kModeCodes) {
    uint8_t length = static_cast<uint8_t>(parseBits(code.bits).length);
    spread(table, kFaxModeCodeBits, code.bits, FaxModeCode{code.mode, code.offset, length});
  }
  return table;
}

// Being constexpr, the tables are complete before any code runs, so a lookup needs no set-up call
// and does not depend on initialisation order.
constexpr RunTable kWhiteTable = makeRunTable(kWhiteCodes);
constexpr RunTable kBlackTable = makeRunTable(kBlackCodes);
constexpr auto kModeTable = makeModeTable();

}  // namespace

FaxRunCode faxRunCode(int black, uint32_t bits) {
  const RunTable& table = black ? kBlackTable : kWhiteTable;
  // The table size is a power of two, so size - 1 (0x1FFF) keeps the low 13 bits. Higher bits are
  // ignored and the index cannot leave the table.
  return table[bits & (table.size() - 1)];
}

// For example, 0000100 and 0000101 both begin with "000010" and give vertical mode, offset -2,
// length 6; the seventh bit already belongs to what follows.
FaxModeCode faxModeCode(uint32_t bits) {
  return kModeTable[bits & (kModeTable.size() - 1)];
}
