#pragma once
// Filter feeds made from a filter's parameter dictionary (its /DecodeParms
// entry): the dictionary's values are read here and handed to the feeds'
// constructors. Each constructor owns its upstream once it succeeds; on
// failure (null, error status set) the upstream stays with the caller.
#include "core/filters/ccitt_decoder.h"
#include "core/filters/filters.h"

struct FPDict;
struct FPFeed;

// /Predictor, /Colors, /BitsPerComponent and /Columns of `parms` (null: none),
// kPredictorDefaults for those missing or not integers.
FPPredictorParams fpPredictorParamsFromDict(FPDict* parms);

// /K, /Columns, /Rows, /BlackIs1, /EncodedByteAlign, /EndOfLine and
// /EndOfBlock of `parms` (null: none), fpFaxParamsInit's defaults for those
// missing or of another type; a negative /Rows counts as unknown.
FPFaxParams fpFaxParamsFromDict(FPDict* parms);

// FlateDecode with the row predictor of `decodeParms` (null: none). Null with
// fpFlateFeedCreateWithParams's errors (4, or 19 for predictor values that
// give no sane row size).
FPFeed* fpFlateFeedCreate(FPFeed* upstream, long limit, FPDict* decodeParms);

// LZWDecode with the row predictor of `decodeParms`; /EarlyChange
// (default 1) is read with it. Errors as fpLZWFeedCreate.
FPFeed* fpLZWFeedCreateFromDict(FPFeed* upstream, FPDict* decodeParms);

// CCITTFaxDecode (every /K: one-dimensional, mixed and two-dimensional) with
// the parameters of `decodeParms`. Errors as fpCCITTFeedCreate.
FPFeed* fpCCITTFeedCreateFromDict(FPFeed* upstream, long limit, FPDict* decodeParms);

// Largest /JBIG2Globals stream read into memory: shared symbol dictionaries
// run to a few hundred KB; far beyond that the stream is taken as damage.
constexpr long kMaxJBIG2GlobalsBytes = 1L << 26;

// JBIG2Decode with the decoded bytes of the /JBIG2Globals stream of
// `decodeParms` (none when absent or not a stream). Null with the globals
// stream's rewind error, error 28 "JBIG2Globals data over %ld bytes" beyond
// kMaxJBIG2GlobalsBytes, or fpJBIG2FeedCreate's errors.
FPFeed* fpJBIG2FeedCreateFromDict(FPFeed* upstream, long limit, FPDict* decodeParms);
