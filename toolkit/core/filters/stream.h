#pragma once
// Opening, reading and rewinding PDF streams: the feed chain that the /Filter
// and /DecodeParms entries of a stream dictionary describe, stacked on a
// source feed over the stream's data in its file.
#include <cstdint>

#include "core/objects/object.h"
#include "core/filters/stream_record.h"

struct FPFeed;

// Filters a /Filter array may name at most; a longer array is refused.
constexpr int32_t kMaxStreamFilters = 32;

// Builds the stream's feed chain: a source feed over `path` (null: the
// document's own file, through a clone of its file feed) from the data offset,
// limited to the length, then the filters of fpStreamGetFilter. The chain
// becomes the stream's (top feed), owned by the stream (fpStreamFreeFeeds);
// a chain the stream had is freed first. 0, or error 3 "doc has no stream"
// for a document without a file feed, or the source's or the failing
// filter's error (nothing is then left built).
int fpStreamOpen(FPDoc* doc, FPStream* stream, const char* path);

// The /Filter value (for an inline image /F when /Filter is absent), a
// reference resolved; owned by the document. Null when absent or null, and
// null with the loader's error when a reference cannot be loaded.
FPObj* fpStreamGetFilter(FPDoc* doc, FPStream* stream);

// The parameter dictionary of the filter at `index`: /DecodeParms (for an
// inline image /DP when it is absent), an array's element at `index`,
// references followed. Null (no error) when there is none, the value is not
// a dictionary, the index is out of range or a reference cannot be loaded.
FPDict* fpStreamGetDecodeParms(FPStream* stream, int32_t index);

// Stacks one filter feed per name of `filter` (a name, or an array of names)
// on the stream's top feed, in order. 0, or error 35 "stream:Filter must be
// name or array" / "stream:Filter elements must be names", error 19 for more
// than kMaxStreamFilters names, or fpStreamAddFilter's error; feeds already
// stacked stay on the stream.
int fpStreamBuildFilters(FPDoc* doc, FPStream* stream, const FPObj* filter);

// Stacks the feed of filter `name` (long or short name) over the stream's top
// feed, which it then owns, with `length` as the encoded length and the
// parameters of filter `index`; the new feed becomes the top feed. 0, or error
// 15 "Unknown filter for stream '%s'", or the feed constructor's error (the
// top feed then stays as it was); error 11 for a stream without feeds.
int fpStreamAddFilter(const char* name, FPStream* stream, long length, int32_t index);

// Checks that "endstream" follows the stream's data (white space before it
// allowed) in `fileFeed`, moving that feed. When it does not, the data is
// searched from `dataOffset` for a line holding only "endstream" and the
// stream's length is set to run to the end of that line; without such a
// line, a length that leaves no room for the keyword before the end of the
// file (one cut short) is kept, up to that end. 0, or error 12 "Missing
// 'endstream' in document" when no such line comes before the end of the
// file and the length leaves room for it, or the seek's error.
int fpStreamCheckLength(FPFeed* fileFeed, long dataOffset, FPStream* stream);

// Rewinds the whole chain for reading from the start. 0, error 11 "Stream has
// no data" for a stream without feeds, or the failing reset's error.
int fpStreamReset(FPStream* stream);

// Up to `count` decoded bytes into `buffer`; the bytes read, or -1 at the end
// or for a stream without feeds. fpStreamReadBytes is the same read for the
// readers of file objects (readstring, font programs).
long fpStreamRead(FPStream* stream, void* buffer, long count);
long fpStreamReadBytes(FPStream* stream, void* buffer, long count);

// Closes every feed of the chain, top first, releasing file handles and
// decoder buffers; a reset makes the stream readable again.
void fpStreamClose(FPStream* stream);
