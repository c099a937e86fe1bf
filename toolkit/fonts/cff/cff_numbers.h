#pragma once
// The big-endian numbers of CFF programs and their charstrings, read at a
// place the caller has checked to hold them: Card8, Card16 (also the
// shortint of DICTs and charstrings), Offset24 and Offset32 (also the
// longint and 16.16 fixed numbers).
#include <cstdint>

uint32_t cffCard8(const uint8_t* p);
uint32_t cffCard16(const uint8_t* p);
uint32_t cffOffset24(const uint8_t* p);
uint32_t cffOffset32(const uint8_t* p);
