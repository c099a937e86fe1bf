// The interpreter in each read mode over arbitrary bytes, on a fresh
// document each time: as the document's own file (trailers) and its
// objects, as a page's content, and through the readers of CMaps, Type 1
// programs and calculator functions, each with the budget it has in use.
#include <algorithm>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/functions/math_func.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "fonts/cmap/cmap.h"
#include "fonts/type1/type1_program.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

// The bytes as a stream of `doc` whose dictionary is empty; the feed is the
// caller's to free (the stream record is the caller's too).
bool streamOver(FPDoc* doc, const uint8_t* data, size_t size, FPStream* stream) {
  *stream = FPStream{};
  stream->owner = doc;
  stream->dict = fpDictCreate(doc);
  stream->topFeed = folvo::fuzz::memFeedOver(data, size);
  return stream->dict && stream->topFeed;
}

int runText(const uint8_t* data, size_t size, FPReadMode mode) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  FPFeed* feed = folvo::fuzz::memFeedOver(data, size);
  if (!feed) return 0;
  FPStream content = {};
  FPStream* file = &content;
  if (mode == kReadDocumentFile || mode == kReadObject) {
    fpDocSetFileFeed(doc.get(), feed);  // the document owns it now
    file = &doc->head;
  } else {
    content.owner = doc.get();
    content.topFeed = feed;
  }
  doc->readMode = mode;
  // A failed run leaves the stacks as they were and the file where it
  // stopped; the next run carries on from there, as a reader does after a
  // damaged object.
  for (size_t round = 0; round <= size && !fpFeedEof(feed); ++round) {
    trvClearError();
    fpInterpRunFile(doc.get(), file);
  }
  if (file == &content) fpFeedFree(feed);
  return 0;
}

}  // namespace

int fuzzInterpDocument(const uint8_t* data, size_t size) { return runText(data, size, kReadDocumentFile); }

int fuzzInterpObject(const uint8_t* data, size_t size) { return runText(data, size, kReadObject); }

int fuzzInterpContent(const uint8_t* data, size_t size) { return runText(data, size, kReadPageContent); }

int fuzzInterpCMap(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  FPStream stream;
  if (!doc || !streamOver(doc.get(), data, size, &stream)) return 0;
  fpCMapFree(fpCMapReadStream(doc.get(), &stream));
  if (fpCMapCurrent()) folvo::fuzz::checkFailed("a CMap read left a CMap current");
  fpFeedFree(stream.topFeed);
  return 0;
}

// The first two bytes give /Length2, the length of the encrypted part.
int fuzzInterpType1(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  int32_t length2 = in.word();
  folvo::DocPtr doc(fpDocAllocate());
  FPStream stream;
  if (!doc || !streamOver(doc.get(), in.rest(), in.restSize(), &stream)) return 0;
  FPName* key = fpNameIntern("Length2");
  if (key && fpDictPut(stream.dict, key, fpObjInt(length2)) == 0 &&
      fpFontParseType1Stream(doc.get(), &stream) == 0 && doc->lastFontDict)
    fpRawFontFree(fpRawFontFromProgram(doc->lastFontDict));
  if (doc->execTop != -1 || fpOpStackCount(doc.get()) != 0)
    folvo::fuzz::checkFailed("a font program left the interpreter's stacks changed");
  fpFeedFree(stream.topFeed);
  return 0;
}

// The first byte gives the number of inputs and outputs (1 to 4 each); the
// program is evaluated at a few points of its domain.
int fuzzInterpCalculator(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  uint8_t shape = in.byte();
  int inputs = 1 + (shape & 3), outputs = 1 + (shape >> 2 & 3);
  folvo::DocPtr doc(fpDocAllocate());
  FPStream stream;
  if (!doc || !streamOver(doc.get(), in.rest(), in.restSize(), &stream)) return 0;
  FPArray* domain = fpArrayCreate(doc.get(), 2 * inputs);
  FPArray* range = fpArrayCreate(doc.get(), 2 * outputs);
  FPName* type = fpNameIntern("FunctionType");
  FPName* domainKey = fpNameIntern("Domain");
  FPName* rangeKey = fpNameIntern("Range");
  if (!domain || !range || !type || !domainKey || !rangeKey) return 0;
  for (int32_t i = 0; i < domain->count; ++i) domain->elements[i] = *fpObjInt(i % 2);
  for (int32_t i = 0; i < range->count; ++i) range->elements[i] = *fpObjInt(i % 2);
  FPObj domainObj = {}, rangeObj = {};
  domainObj.type = rangeObj.type = kObjArray;
  domainObj.v.array = domain;
  rangeObj.v.array = range;
  MathFunc function = {};
  if (fpDictPut(stream.dict, type, fpObjInt(4)) == 0 && fpDictPut(stream.dict, domainKey, &domainObj) == 0 &&
      fpDictPut(stream.dict, rangeKey, &rangeObj) == 0 && fpMathFuncLoad(doc.get(), &stream, nullptr, &function) == 0) {
    float in4[4] = {}, out4[4] = {};
    for (float x : {0.0f, 0.25f, 0.5f, 1.0f}) {
      std::fill(in4, in4 + 4, x);
      fpMathFuncEval(&function, in4, out4, inputs, outputs);
    }
  }
  fpFeedFree(stream.topFeed);
  return 0;
}
