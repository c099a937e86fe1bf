#pragma once
// The code words of fax coding: run-length codes of both colours (terminating,
// make-up and the extended make-up codes shared by both) and the mode codes of
// two-dimensional coding. Lookups take the next bits, most significant first,
// with bits not yet read given as zeros; a match is only sure when its length
// does not exceed the bits actually available.
#include <cstdint>

// Longest run code (a black make-up code) and longest mode code, in bits.
constexpr int kFaxRunCodeBits = 13;
constexpr int kFaxModeCodeBits = 7;

// A run code: run length (0..63 terminating, multiples of 64 make-up) and code
// length in bits; length 0 when no code begins with these bits.
struct FaxRunCode {
  uint16_t run;
  uint8_t length;
};

// The run code of colour `black` (0 white, 1 black) at the front of the next
// kFaxRunCodeBits bits.
FaxRunCode faxRunCode(int black, uint32_t bits);

enum FaxMode : uint8_t {
  kFaxModeNone,        // no mode code begins with these bits
  kFaxModePass,
  kFaxModeHorizontal,
  kFaxModeVertical,    // offset in FaxModeCode::offset, -3..3
  kFaxModeExtension,   // three more bits select the extension
};

struct FaxModeCode {
  FaxMode mode;
  int8_t offset;
  uint8_t length;
};

// The mode code at the front of the next kFaxModeCodeBits bits.
FaxModeCode faxModeCode(uint32_t bits);

// Extension selector (the three bits after the extension code) of uncompressed mode.
constexpr uint32_t kFaxExtensionUncompressed = 7;

// One-dimensional rows enter uncompressed mode with this 12-bit code.
constexpr uint32_t kFaxUncompressedEntry1D = 0x00F;
constexpr int kFaxUncompressedEntry1DBits = 12;
