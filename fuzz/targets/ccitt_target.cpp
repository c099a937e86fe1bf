// The fax decoding feed over arbitrary coded bytes; the first input bytes
// choose the reading style and the parameters.
#include "core/filters/ccitt_feed.h"
#include "core/filters/feed.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

using folvo::fuzz::InputBytes;

namespace {

// Mostly narrow rows, so that many rows fit into one read pass; sometimes any
// width, refused ones included.
long columnsFrom(InputBytes& in, bool anyWidth) {
  long high = in.byte();
  long low = in.word();
  return anyWidth ? (high << 16 | low) : 1 + low % 2048;
}

}  // namespace

int fuzzCCITT(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  uint8_t style = in.byte();
  uint8_t flags = in.byte();
  FPFaxParams params;
  fpFaxParamsInit(&params);
  params.k = static_cast<int8_t>(in.byte());
  params.columns = columnsFrom(in, flags & 0x80);
  params.rows = static_cast<int8_t>(in.byte());
  params.blackIs1 = flags & 1;
  params.endOfLine = (flags >> 1) & 1;
  params.encodedByteAlign = (flags >> 2) & 1;
  params.endOfBlock = (flags >> 3) & 1;
  FPFeed* source = folvo::fuzz::memFeedOver(in.rest(), in.restSize());
  if (!source) return 0;
  FPFeed* feed = fpCCITTFeedCreate(source, -1, &params);
  if (!feed) {
    fpFeedFree(source);
    return 0;
  }
  folvo::fuzz::readFeed(feed, style);
  fpFeedFree(feed);
  return 0;
}
