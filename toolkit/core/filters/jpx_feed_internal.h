#pragma once
// The JPXDecode filter feed: JPEG 2000 images through OpenJPEG.
#include "core/filters/feed.h"

// A JPX feed (kind 15) over `upstream`, which it owns from now on (a null
// result leaves it with the caller); `limit` is the stream's encoded length
// (kept, not used). Null with error 4 "JP2 Feed" when memory runs out.
// The first reset reads the whole upstream into memory (at most
// kMaxEncodedImageBytes; later resets decode the same copy); every reset
// decodes it. Rows are width x components 8-bit samples (see fpJPXDecode);
// reads give -1 at the end. A reset fails with the decoder's error; if the
// header was sound the feed then delivers the promised width x height x
// components bytes, all white (0xFF), and its end sets the error again.
// With `opacity` the rows are the image's opacity channel alone (one byte a
// pixel, 255 opaque; all 255 for an image without one).
FPFeed* fpJPXFeedCreate(FPFeed* upstream, long limit, bool opacity = false);

// The shape of a JPX feed's rows, known after a reset whose header was sound.
// Returns 0, error 24 "Not a JPX feed" for another kind (or null), or error 27
// "JPEG2000 image not decoded" before that.
int fpJPXFeedGetInfo(FPFeed* feed, int* width, int* height, int* components);
