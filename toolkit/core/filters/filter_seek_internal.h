#pragma once
// Seeking the text filters (ASCIIHex, ASCII85): their input has no fixed
// ratio to their output once white space is allowed, so a seek rewinds the
// upstream to the data start and decodes up to the wanted position.
#include "core/filters/feed.h"

// The decoded position for (offset, origin) from `current`, clamped to 0 and
// to the limit (SEEK_END counts back from the limit); -1 when SEEK_END has no
// limit to count from.
long fpFilterSeekTarget(const FPFeed* feed, long current, long offset, int origin);

// Rewinds to the start of the data with `restart` (which clears the kind's
// decoding state) and skips `target` decoded bytes. 0, or the upstream
// seek's refusal (-1).
int fpFilterSeekByDecoding(FPFeed* feed, long target, void (*restart)(FPFeed*));
