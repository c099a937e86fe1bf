#pragma once
// The DCTDecode filter feed: baseline and progressive JPEG through libjpeg.
#include "core/filters/feed.h"

// A DCT feed (kind 7) over `upstream`, which it owns from now on (a null
// result leaves it with the caller); `limit` is the stream's encoded length
// (kept, not used). Null with error 4 "DCT Feed" when memory runs out.
// Each reset starts decoding: rows of output width x components bytes, as
// libjpeg gives them (grey, RGB, or CMYK as stored, Adobe's inverted CMYK
// included); reads give -1 at the end. A reset fails with error 32 "JPEG
// Engine error: %s" (libjpeg's message) or 28 for an image above
// kMaxImageBytes, and reads then give -1; a failure while reading ends the
// data with error 32. Data that ends early gives every row, and the end sets
// error 32 "JPEG Engine error: Premature end of JPEG file". An inline feed
// (fpFeedSetInline) reads its upstream one byte at a time and stops after the
// image's end marker.
FPFeed* fpDCTFeedCreate(FPFeed* upstream, long limit);
