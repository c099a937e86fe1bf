#pragma once
// PalmDoc compression, the record compression of Palm document databases:
// a byte 0x01 to 0x08 introduces that many literal bytes; 0x00 and 0x09 to
// 0x7F stand for themselves; 0x80 to 0xBF start a two-byte back-reference
// (11 bits of distance, 1 to 2047, and 3 bits of length less 3); 0xC0 to
// 0xFF is a space followed by the byte xor 0x80.
#include <cstddef>
#include <string>

// The compressed form of one record's text (each record is compressed on
// its own; a back-reference never reaches into another record).
std::string palmDocCompress(const unsigned char* text, std::size_t length);
