// The image decoders over their libraries: DCT (libjpeg-turbo), JPX
// (OpenJPEG) and JBIG2 (jbig2dec), each stacked as a stream's filter on the
// encoded bytes and read in one of the reading styles. The first input byte
// picks the style; a JBIG2 input then gives two bytes of globals length and
// the globals before the page data.
#include "core/filters/stream.h"
#include "fuzz_input.h"
#include "fuzz_objects.h"
#include "fuzz_targets.h"

using folvo::fuzz::InputBytes;

namespace {

// The stream over the data with `filter` on top, read; `globals` (may be
// null) becomes its /DecodeParms /JBIG2Globals.
int decodeAsStream(const char* filter, InputBytes& in, uint8_t style, FPStream* globals, FPDoc* doc) {
  FPStream* stream = folvo::fuzz::newStream(doc, in.rest(), in.restSize());
  if (!stream) return 0;
  FPDict* parms = globals ? folvo::fuzz::newDict(doc) : nullptr;
  if (!globals || (folvo::fuzz::putStream(parms, "JBIG2Globals", globals) &&
                   folvo::fuzz::putDict(stream->dict, "DecodeParms", parms))) {
    if (fpStreamAddFilter(filter, stream, stream->length, 0) == 0) folvo::fuzz::readFeed(stream->topFeed, style);
  }
  folvo::fuzz::freeStreamFeeds(stream);
  return 0;
}

int decode(const char* filter, const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  const uint8_t style = in.byte();
  folvo::DocPtr doc = folvo::fuzz::runDocument();
  return doc ? decodeAsStream(filter, in, style, nullptr, doc.get()) : 0;
}

}  // namespace

int fuzzDCT(const uint8_t* data, size_t size) { return decode("DCTDecode", data, size); }

int fuzzJPX(const uint8_t* data, size_t size) { return decode("JPXDecode", data, size); }

int fuzzJBIG2(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  const uint8_t style = in.byte();
  size_t globalsLength = in.word();
  if (globalsLength > in.restSize()) globalsLength = in.restSize();
  folvo::DocPtr doc = folvo::fuzz::runDocument();
  if (!doc) return 0;
  FPStream* globals = globalsLength ? folvo::fuzz::newStream(doc.get(), in.rest(), globalsLength) : nullptr;
  InputBytes page(in.rest() + globalsLength, in.restSize() - globalsLength);
  decodeAsStream("JBIG2Decode", page, style, globals, doc.get());
  folvo::fuzz::freeStreamFeeds(globals);
  return 0;
}
