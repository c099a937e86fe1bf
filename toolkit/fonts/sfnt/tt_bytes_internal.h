#pragma once
// Big-endian reads from a TrueType program held in memory. Every read is
// checked against the bytes' end, so no count or offset from the font can
// reach past them.
#include <cstdint>

struct TTBytes {
  const uint8_t* data;
  uint32_t size;  // the reads' end: the program's size, or a table's end
  uint32_t pos;
};

// A reader over `size` bytes, at their start.
TTBytes ttBytes(const uint8_t* data, uint32_t size);

// Moves to `offset` from the start: 0, or error 36 "Cannot parse font file"
// when it lies beyond the end.
int ttSeek(TTBytes* in, uint32_t offset);
// Skips `count` bytes: 0, or error 36 when fewer remain.
int ttSkip(TTBytes* in, uint32_t count);
// The bytes left from the position.
uint32_t ttRemaining(const TTBytes* in);

// Four bytes. At the end: error 36 "Cannot parse font file", `*failed` set
// to 1 and 0xFFFFFFFF returned.
uint32_t ttReadU32(TTBytes* in, int* failed);
// Two bytes into `*value`: 0, or 11 at the end without touching the error status.
int ttReadU16(TTBytes* in, uint16_t* value);
// Two bytes, or 0 at the end.
uint16_t ttReadU16Value(TTBytes* in);
// A 16.16 number as a float; 0 at the end.
float ttReadFixed(TTBytes* in);
// One byte into `*value`: 0, or 11 at the end without touching the error status.
int ttReadU8(TTBytes* in, uint8_t* value);
