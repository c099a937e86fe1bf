#pragma once
// The DCTDecode filter feed: baseline and progressive JPEG through libjpeg.
#include "core/feed.h"

// A DCT feed (kind 7) over `upstream`, which it owns from now on; `limit` is
// the stream's encoded length (kept, not used). It decodes from its first
// reset: rows of output width x components bytes, as libjpeg gives them (grey,
// RGB, or CMYK as stored, Adobe's inverted CMYK included). An inline feed
// (fpFeedSetInline) reads its upstream one byte at a time. Null with error 4
// "DCT Feed" when memory runs out.
FPFeed* fpDCTFeedCreate(FPFeed* upstream, long limit);
