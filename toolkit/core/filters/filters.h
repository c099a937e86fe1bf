#pragma once
// Decoding feeds for the stream filters. Each reads the feed below it (its
// upstream) on demand and, once created, owns it: the caller owns the new
// feed, and fpFeedFree on the top of a chain frees the chain. A constructor
// that fails (null, error status set) leaves the upstream to the caller.
// The feeds decode nothing before their first fpFeedReset (eexec excepted).
#include <cstdint>

struct FPFeed;

// Decode parameters of Flate and LZW data. Row predictors: 1 none, 2 TIFF,
// 10 to 15 PNG (each row names its own filter), any other value above 1 plain
// rows. `earlyChange` (LZW only): 1 widens codes one code early, 0 does not.
struct FPPredictorParams {
  int predictor;
  int colors;
  int bitsPerComponent;
  int columns;
  int earlyChange;
};
constexpr FPPredictorParams kPredictorDefaults = {1, 1, 8, 1, 1};

// ASCIIHexDecode, stopping after `limit` decoded bytes (-1: no limit).
// Null with error 4 "ASCIIHex feed".
FPFeed* fpAHxFeedCreate(FPFeed* upstream, long limit);

// ASCII85Decode; `limit` is the encoded length (-1: unknown). Null with
// error 4 "ASCI85 feed".
FPFeed* fpA85FeedCreate(FPFeed* upstream, long limit);

// LZWDecode with the code widening and rows of `params` (null: EarlyChange
// 1, no predictor). Null with error 4 "LZW Feed", or error 19 for predictor
// parameters that give no sane row size.
FPFeed* fpLZWFeedCreate(FPFeed* upstream, const FPPredictorParams* params);

// FlateDecode over zlib, rows decoded with `params` (null: no predictor).
// Null with error 4 "Flate Feed", or error 19 for predictor parameters that
// give no sane row size. Damaged data ends the output with error 32 set.
FPFeed* fpFlateFeedCreateWithParams(FPFeed* upstream, long limit, const FPPredictorParams* params);

// RunLengthDecode. Null with error 4 "Rle feed".
FPFeed* fpRLFeedCreate(FPFeed* upstream, long limit);

// The eexec cipher of Type 1 font programs over the upstream, delivering at
// most `limit` bytes (-1: no limit). The `count` bytes of `firstBytes` were
// read from the upstream by the caller before: they are run through the
// cipher (and not delivered) on creation and at every reset; the feed keeps a
// copy. Null with error 4 "EExec feed" or "Random eexec bytes".
FPFeed* fpEExecFeedCreate(FPFeed* upstream, const uint8_t* firstBytes, long count, long limit);

// A stand-in of `kind` for a decoder that is unavailable or has failed:
// `size` bytes of 0xFF (white), then the end with error `errorCode` set
// (message "Decoder gave no data; %ld bytes of white"), so a reader never
// receives endless white. Null with error 4 "Blank feed".
FPFeed* fpBlankFeedCreate(uint8_t kind, FPFeed* upstream, long size, int errorCode);

// The source of a stream whose data AES-CBC enciphered (an IV, whole blocks,
// the last padded), read from `file` (the file feed over that data, which
// the new feed owns from then on, also when it fails later) and delivered
// deciphered under `key` of 16 or 32 bytes; padding that does not read as
// such is kept, bytes after the last whole block are dropped. It has no
// upstream: it is the stream's source. Null with error 24 for another key
// length or 4 "AES feed" without memory (`file` stays the caller's).
FPFeed* fpAESFeedCreate(FPFeed* file, const uint8_t* key, int keyLength);
