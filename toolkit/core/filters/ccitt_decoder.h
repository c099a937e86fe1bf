#pragma once
// Bi-level fax image decoding: one-dimensional (Modified Huffman), mixed one-
// and two-dimensional, and pure two-dimensional (Group 4) coding, with the
// uncompressed mode. Coded bytes come in through a byte source; whole rows of
// pixels come out. The feed built on it is in ccitt_feed.h.
#include <cstdint>

#include "core/filters/ccitt_bits.h"

// Widest row accepted; wider claims are refused before anything is allocated.
constexpr long kFaxMaxColumns = 1L << 20;

struct FPFaxParams {
  long k;                    // < 0 two-dimensional only; 0 one-dimensional; > 0 mixed (a tag bit per row)
  long columns;              // pixels per row, 1..kFaxMaxColumns
  long rows;                 // the image height when known; 0 or less when not
  uint8_t blackIs1;          // output 1 bits are black (else white)
  uint8_t endOfLine;         // every row is preceded by an end-of-line code
  uint8_t encodedByteAlign;  // every coded row starts on a byte boundary
  uint8_t endOfBlock;        // the data ends with an end-of-block pattern; `rows` then does not stop decoding
};

// The parameters of a fax filter without a parameter dictionary: k 0, 1,728
// columns, height unknown, endOfBlock on, the other flags off.
void fpFaxParamsInit(FPFaxParams* params);

// Bytes per output row: one bit per pixel, padded to a whole byte.
long fpFaxRowBytes(const FPFaxParams* params);

// 0 when the parameters can be decoded; error 19 for columns outside 1..kFaxMaxColumns.
int fpFaxParamsCheck(const FPFaxParams* params);

// Decoder state; fields are private to ccitt_decoder.cpp. The caller owns the
// record; Init allocates the change lists and Release frees them.
struct FPFaxDecoder {
  FPFaxParams params;
  FaxBits in;
  int32_t* coding;      // changes of the row being decoded
  int32_t* reference;   // changes of the row above
  int referenceCount;
  long rowsDone;
  int state;            // 1 while decoding; else the result every later call returns (0 or -1)
};

// Prepares `decoder` to read coded bytes from `source` (called with `context`).
// Returns 0, or error 19 (bad columns) or 4 ("fax changes", "ref fax changes"),
// in which case nothing needs releasing.
int fpFaxDecoderInit(FPFaxDecoder* decoder, const FPFaxParams* params,
                     FPFaxByteSource source, void* context);

// Starts `decoder` (initialised, not released) over on coded bytes from
// `source`, keeping its change lists: a reset need not allocate again.
void fpFaxDecoderRewind(FPFaxDecoder* decoder, FPFaxByteSource source, void* context);

// Frees the change lists; safe on a zeroed or already released record.
void fpFaxDecoderRelease(FPFaxDecoder* decoder);

// Decodes the next row into `row` (fpFaxRowBytes bytes: the first pixel in the
// most significant bit, padding bits in the colour of the row's last pixel).
// Returns 1 for a row; 0 when the data has ended cleanly (end-of-block pattern,
// the last of a known number of rows, or the input ending between rows); -1
// with error 17 set for corrupt or truncated data (`row` then holds nothing useful).
// Once it has returned 0 or -1 it keeps returning that without reading.
int fpFaxDecodeRow(FPFaxDecoder* decoder, uint8_t* row);
