#pragma once
// The table readers behind ttReadTables: each reads one table of the program
// held by the block into the block. For the TrueType reader's own files.
#include <cstddef>
#include <cstdint>

#include "fonts/font/raw_font.h"
#include "fonts/sfnt/tt_bytes_internal.h"

// A zero-filled heap block of `count` items of `size` bytes (tag `tag`);
// null with error 4 when memory runs out or the size overflows.
void* ttCalloc(std::size_t count, std::size_t size, const char* tag);

// The first directory entry with `tag`, or null.
const TTTableEntry* ttFindTable(const TTTables* tt, const char* tag);
// A reader over the program, positioned at the table; reads end at the
// program's end.
TTBytes ttTableReader(const TTTables* tt, const TTTableEntry* table);
// A reader over the table alone: reads end at the table's end.
TTBytes ttTableOnlyReader(const TTTables* tt, const TTTableEntry* table);

// Version, revision, box and units scale; returns indexToLocFormat, or -1
// with error 36 (also for a unitsPerEm of 0).
int ttReadHead(TTTables* tt, const TTTableEntry* table);
// numGlyphs, or 0 with error 36.
int32_t ttReadMaxp(TTTables* tt, const TTTableEntry* table);
// Chooses and reads one character map subtable. 0, or error 36 (the block
// then holds no map) or 4.
int ttReadCmap(TTTables* tt, const TTTableEntry* table);
// The location table (locations and file locations) and the non-empty count
// in `*nonEmpty`. 0, or error 36 or 4.
int ttReadLoca(TTTables* tt, const TTTableEntry* table, int32_t* nonEmpty);
// A heap copy (tag "fpCopyLocaTable") of glyphCount + 1 locations; null with error 4.
int32_t* fpCopyLocaTable(const int32_t* locations, int32_t glyphCount);
// Glyph offsets from the location table. 0, or error 36 for a glyph outside
// the program, or 4.
int ttReadGlyf(TTTables* tt, const TTTableEntry* table, int32_t nonEmpty);
// numberOfHMetrics, or 0 with error 36.
int32_t ttReadHhea(const TTTables* tt, const TTTableEntry* table);
// Reads post: the standard-order flag or the format 2.0 names, and
// isFixedPitch into `*fixedPitch`. 0, or error 36, 19 or 4.
int fpGetPostTable(TTTables* tt, const TTTableEntry* table, int* fixedPitch);
// The format 2.0 names from the reader (positioned after the post header,
// ending at the table's end) into the block. 0, or error 19 "invalid post
// table index", 36 or 4.
int fpTTGetFormat2GlyphNames(TTTables* tt, TTBytes* in);
// Metrics for glyphCount glyphs. 0, or error 36 or 4.
int ttReadHmtx(TTTables* tt, const TTTableEntry* table, int32_t longMetrics, int fixedPitch);
