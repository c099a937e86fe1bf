#pragma once
// Row predictors behind the Flate and LZW feeds: the kind inflates or expands
// its data into a buffer of "raw" bytes, and these helpers deliver them
// through the feed's window, directly or row by row undoing the predictor.
#include <cstdint>

#include "core/filters/filters.h"

struct FPFeed;

// Decoded bytes of a kind not yet taken.
struct FPRawBytes {
  const uint8_t* next;
  const uint8_t* end;
};

struct FPRowDecoder {
  FPPredictorParams params;
  long rowBytes;    // decoded bytes per row
  long rawBytes;    // encoded bytes per row (PNG rows lead with a filter type)
  int pixelBytes;   // PNG: bytes per pixel, at least 1
  uint8_t* row;     // rawBytes: the row being gathered, decoded in place
  uint8_t* prev;    // rawBytes: the row before it, decoded; zeros at first
  long gathered;    // bytes of `row` gathered so far
};

// Checks the parameters (null: none) and sizes the rows. 0, or error 19
// when a value is not positive or the row size is beyond all reason.
int fpRowDecoderInit(FPRowDecoder* rows, const FPPredictorParams* params);
// Allocates the row buffers for a new pass; 0 or error 4 with a tag.
int fpRowDecoderStart(FPRowDecoder* rows, const char* rowTag, const char* prevTag);
void fpRowDecoderStop(FPRowDecoder* rows);

// Makes the feed's window non-empty from `raw`, refilled by `rawFill` (which
// returns 0 when no more will come), directly or through the rows; adds what
// it makes available to the feed's position. 1, or 0 at the end.
int fpPredictedFill(FPFeed* feed, FPRowDecoder* rows, FPRawBytes* raw, int (*rawFill)(FPFeed*));
