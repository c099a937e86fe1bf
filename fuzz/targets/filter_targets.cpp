// The stream filter feeds over arbitrary encoded bytes. The first input bytes
// choose the reading style and the filter's parameters; the rest is the data.
#include "core/filters/eexec.h"
#include "core/filters/feed.h"
#include "core/filters/filters.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

using folvo::fuzz::InputBytes;
using folvo::fuzz::memFeedOver;
using folvo::fuzz::readFeed;

namespace {

// No limit for half of the values, else a small one (0 included).
long limitFrom(uint8_t value) { return value < 128 ? -1 : (value - 128L) * 8; }

// Valid and invalid predictor parameters, or none at all.
const FPPredictorParams* predictorFrom(InputBytes& in, FPPredictorParams* params) {
  static const int kPredictors[] = {1, 2, 10, 11, 12, 13, 14, 15, 3, 0, -1};
  static const int kBits[] = {1, 2, 4, 8, 16, 0, 3, 32};
  uint8_t predictor = in.byte();
  params->predictor = kPredictors[predictor % (sizeof kPredictors / sizeof kPredictors[0])];
  params->colors = in.byte() % 36 - 1;
  params->bitsPerComponent = kBits[in.byte() % 8];
  params->columns = in.word() - 1;
  return predictor == 255 ? nullptr : params;
}

// Builds the feed over the rest of the input with `make` and reads it.
template <class Make>
int decodeRest(InputBytes& in, uint8_t style, Make make) {
  FPFeed* source = memFeedOver(in.rest(), in.restSize());
  if (!source) return 0;
  FPFeed* feed = make(source);
  if (!feed) {
    fpFeedFree(source);
    return 0;
  }
  readFeed(feed, style);
  fpFeedFree(feed);
  return 0;
}

}  // namespace

int fuzzAHx(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  uint8_t style = in.byte();
  long limit = limitFrom(in.byte());
  return decodeRest(in, style, [&](FPFeed* source) { return fpAHxFeedCreate(source, limit); });
}

int fuzzA85(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  uint8_t style = in.byte();
  long limit = limitFrom(in.byte());
  return decodeRest(in, style, [&](FPFeed* source) { return fpA85FeedCreate(source, limit); });
}

int fuzzLZW(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  uint8_t style = in.byte();
  FPPredictorParams params;
  const FPPredictorParams* chosen = predictorFrom(in, &params);
  return decodeRest(in, style, [&](FPFeed* source) { return fpLZWFeedCreate(source, chosen); });
}

// The data of an inline image is inflated a byte at a time.
int fuzzFlate(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  uint8_t style = in.byte();
  long limit = limitFrom(in.byte());
  int inlineImage = in.byte() & 1;
  FPPredictorParams params;
  const FPPredictorParams* chosen = predictorFrom(in, &params);
  return decodeRest(in, style, [&](FPFeed* source) {
    FPFeed* feed = fpFlateFeedCreateWithParams(source, limit, chosen);
    if (feed) fpFeedSetInline(feed, inlineImage);
    return feed;
  });
}

int fuzzRunLength(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  uint8_t style = in.byte();
  long limit = limitFrom(in.byte());
  return decodeRest(in, style, [&](FPFeed* source) { return fpRLFeedCreate(source, limit); });
}

// The cipher takes its first bytes from the caller, as a font reader that has
// looked at them to tell binary from hexadecimal sections does.
int fuzzEexec(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  uint8_t style = in.byte();
  long limit = limitFrom(in.byte());
  uint8_t first[8];
  long count = in.byte() % 9;
  for (long k = 0; k < count; ++k) first[k] = in.byte();
  return decodeRest(in, style, [&](FPFeed* source) { return fpEExecFeedCreate(source, first, count, limit); });
}
