#pragma once
// The JBIG2Decode filter feed: embedded JBIG2 streams through jbig2dec.
#include <cstddef>
#include <cstdint>

#include "core/filters/feed.h"

// A JBIG2 feed (kind 16) over `upstream`, which it owns from now on (a null
// result leaves it with the caller); `limit` is the stream's encoded length
// (kept, not used). `globals` holds the bytes of the stream's /JBIG2Globals
// (copied; null or length 0 for none). Null with error 4 ("JBig2 Feed" or
// "JBig2 Globals") when memory runs out.
// The first reset reads the whole upstream (at most kMaxEncodedImageBytes)
// and decodes the page once; every reset rewinds to its first row. Rows are
// (width + 7) / 8 bytes, 1 bit per pixel, 0 black, 1 white; at the end reads
// give 0 and fpFeedGetc -1; seek and tell move within the page. A failed
// decode fails every reset with the decoder's error (see fpJBIG2DecodePage),
// delivers the part of the page that was decoded, if any, and sets the error
// again at its end.
FPFeed* fpJBIG2FeedCreate(FPFeed* upstream, long limit, const uint8_t* globals, std::size_t globalsLength);
