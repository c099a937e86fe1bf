#pragma once
// The CCITTFaxDecode filter: a feed (kind 10) that decodes fax-coded
// bi-level image data read from its upstream into rows of 1-bit pixels, as
// fpFaxDecodeRow gives them (ccitt_decoder.h). Like every filter feed it owns
// its upstream once created, and it pulls coded bytes one at a time, only as
// far as the rows asked for need, so an inline image's data is not overrun.
#include "core/filters/ccitt_decoder.h"

struct FPFeed;

// A fax feed over `upstream` with `params` (null: the defaults of
// fpFaxParamsInit); `limit` is stored in the feed and not used. It decodes
// nothing before its first reset (a read before it resets the feed first).
// Corrupt or truncated data: the whole rows before the damage, then the end
// with error 17 set. Null, the upstream left to the caller, with error 19 for
// columns outside 1..kFaxMaxColumns or error 4 "Fax feed". The owner frees it
// with fpFeedFree; a reset that fails (error 4 "fax changes" or "ref fax
// changes") leaves it delivering nothing.
FPFeed* fpCCITTFeedCreate(FPFeed* upstream, long limit, const FPFaxParams* params);

// The same for one-dimensional (K 0) and two-dimensional (K below 0) coding with
// the given columns and flags, height unknown, no limit.
FPFeed* fpFaxFeedCreate(FPFeed* upstream, long columns, int endOfLine, int blackIs1, int encodedByteAlign);
FPFeed* fpFax4FeedCreate(FPFeed* upstream, long columns, int endOfLine, int blackIs1, int encodedByteAlign);
