// Inline images: BI starts the dictionary (as <<), ID reads the dictionary,
// the data through its filters and the EI that ends them.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/parser/run_budget.h"
#include "core/filters/feed.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operators.h"
#include "doc/content/content_operators.h"
#include "core/filters/stream.h"
#include "core/base/trace.h"
#include "doc/content/content_page.h"
#include "core/objects/dict_find.h"
#include "doc/content/extgstate.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "doc/page/page_list.h"

namespace {

bool isWhite(int c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

bool namesAsciiFilter(const FPObj* filter) {
  if (!filter) return false;
  if (filter->type == kObjName) return fpIsAsciiFilterName(filter->v.name->text);
  if (filter->type != kObjArray) return false;
  for (int32_t i = 0; i < fpArrayCount(filter->v.array); ++i) {
    if (namesAsciiFilter(fpArrayGetObj(filter->v.array, i))) return true;
  }
  return false;
}

// The filters of the data stacked on the content feed for the time of the
// read; released down to the content feed whatever happens.
class InlineFilters {
 public:
  InlineFilters(FPDoc* doc, FPDict* dict, FPFeed* content, uint64_t size) : content_(content) {
    stream_.isInline = 1;
    stream_.decodedLimit = size;
    stream_.owner = doc;
    stream_.dict = dict;
    stream_.length = -1;  // the data's own end, or the filter's, ends the read
    stream_.topFeed = content;
  }
  ~InlineFilters() { fpStreamFreeFeedsUntil(&stream_, content_); }
  InlineFilters(const InlineFilters&) = delete;
  InlineFilters& operator=(const InlineFilters&) = delete;

  // Builds and rewinds the chain. 0 or the error.
  int open() {
    FPObj* filter = fpStreamGetFilter(stream_.owner, &stream_);
    if (!filter) return trvGetError();
    if (int rc = fpStreamBuildFilters(stream_.owner, &stream_, filter)) return rc;
    return fpFeedResetChain(stream_.topFeed, content_);
  }

  FPFeed* top() const { return stream_.topFeed; }

 private:
  FPStream stream_ = {};
  FPFeed* content_;
};

// Up to `count` bytes; a byte the scanner pushed back comes first.
uint32_t readBytes(FPFeed* feed, uint8_t* buffer, uint32_t count) {
  uint32_t got = 0;
  if (count > 0 && feed->hasPushBack) buffer[got++] = static_cast<uint8_t>(fpFeedGetc(feed));
  while (got < count) {
    long n = fpFeedRead(feed, buffer + got, static_cast<long>(count - got));
    if (n <= 0) break;
    got += static_cast<uint32_t>(n);
  }
  return got;
}

// The chunk in which inline samples are gathered: a dictionary may claim
// far more than the content holds, and only what arrives takes memory.
constexpr uint32_t kInlineChunk = 1u << 16;

// Up to `size` bytes of the feed, gathered into one block of the toolkit's
// allocator that grows fourfold as it fills (so the moves add up to a third
// of the samples); the caller frees `*bytes`.
int gatherBytes(FPFeed* feed, uint64_t size, uint8_t** bytes, uint64_t* count) {
  *bytes = nullptr;
  *count = 0;
  uint64_t capacity = 0;
  while (*count < size) {
    uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(kInlineChunk, size - *count));
    if (*count + want > capacity) {
      capacity = std::min<uint64_t>(size, std::max<uint64_t>(*count + want, 4 * capacity));
      auto* grown = static_cast<uint8_t*>(trvMalloc(capacity, "Inline image data"));
      if (!grown) return trvGetError();
      if (*count) std::memcpy(grown, *bytes, *count);
      std::free(*bytes);
      *bytes = grown;
    }
    uint32_t got = readBytes(feed, *bytes + *count, want);
    *count += got;
    if (got < want) break;
  }
  return 0;
}

// Whether a filter (a name, or an array of names) decodes a whole image
// before delivering any of it.
bool namesWholeImageDecoder(const FPObj* filter) {
  if (!filter) return false;
  if (filter->type == kObjName)
    return std::strcmp(filter->v.name->text, "JBIG2Decode") == 0 || std::strcmp(filter->v.name->text, "JPXDecode") == 0;
  if (filter->type != kObjArray) return false;
  for (int32_t i = 0; i < fpArrayCount(filter->v.array); ++i)
    if (namesWholeImageDecoder(fpArrayGetObj(filter->v.array, i))) return true;
  return false;
}

// What the page's inline images may still hold.
uint64_t pageBytesLeft(const FPPage* page) {
  return static_cast<uint64_t>(kInlineImagePageBudget - std::min(page->inlineBytesUsed, kInlineImagePageBudget));
}

int pageBudgetSpent() {
  return trvSetError(kErrLimitCheck, "Inline images of the page over %lld bytes",
                     static_cast<long long>(kInlineImagePageBudget));
}

// Reads the data into the node: through the filters when the dictionary
// names any, else exactly the size the dictionary gives, so that binary
// samples holding "EI" stay samples. Decoders stop at that size. Samples
// short of it mean the content was not read whole: the page is marked
// incomplete, so that it is never written back from its list with made-up
// samples. The samples live in the document's chain, as the node does (copies
// of the node share them); a page's inline images together hold at most
// kInlineImagePageBudget bytes each time it is read.
int readData(FPDoc* doc, FPPage* page, VisObj* node, FPFeed* content) {
  VisImage* image = fpVisImage(node);
  uint64_t size = 0;
  if (int rc = fpImageDataSize(&image->info, "Inline image", &size)) return rc;
  // What arrives is charged: a claim of more than the content holds costs
  // only what it holds. A decoder that expands the whole image before any
  // of it arrives works within what the page has left, and an image it
  // would expand past that is refused before it decodes anything.
  const uint64_t allowed = std::min(size, pageBytesLeft(page));
  FPObj* filter = fpStreamGetFilter(doc, &image->inlineStream);
  if (allowed < size && namesWholeImageDecoder(filter)) return pageBudgetSpent();
  InlineFilters filters(doc, image->inlineStream.dict, content, allowed);
  if (filter) {
    if (int rc = filters.open()) return rc;
  }
  if (size == 0) return 0;
  uint8_t* bytes = nullptr;
  uint64_t count = 0;
  int rc = gatherBytes(filters.top(), allowed, &bytes, &count);
  page->inlineBytesUsed += static_cast<int64_t>(count);
  if (rc == 0 && count == allowed && allowed < size) rc = pageBudgetSpent();
  if (rc == 0 && count < size) {
    trvTrace("Inline image: %llu of %llu bytes\n", static_cast<unsigned long long>(count),
             static_cast<unsigned long long>(size));
    page->incomplete = 1;
  }
  if (rc == 0 && count > 0) {
    image->data = static_cast<uint8_t*>(trvChainAllocCopy(doc->mainChain, bytes, count));
    if (!image->data) rc = trvSetError(kErrOutOfMemory, "Inline image data");
    image->dataLength = static_cast<uint32_t>(count);
  }
  std::free(bytes);
  if (rc != 0 || !image->data) return rc;
  return fpImageApplyDecode(node, image->dataLength);
}

// Consumes the content up to and including the "EI" that ends the image:
// white space (or the end of the data) before it and white space or the end
// of the content after it, so that "EI" inside encoded bytes is passed over.
void skipToImageEnd(FPFeed* feed) {
  bool afterWhite = true;
  int c = fpFeedGetc(feed);
  while (c >= 0) {
    if (c == 'E' && afterWhite) {
      int second = fpFeedGetc(feed);
      if (second == 'I') {
        int third = fpFeedGetc(feed);
        if (third < 0 || isWhite(third)) return;
        c = third;
      } else {
        c = second;
      }
      afterWhite = false;
      continue;
    }
    afterWhite = isWhite(c);
    c = fpFeedGetc(feed);
  }
  trvTrace("Inline image: no EI before the end of the content\n");
}

// ASCII data may start on the line after ID.
void skipLineEnds(FPFeed* feed) {
  int c = fpFeedGetc(feed);
  while (c == '\n' || c == '\r') c = fpFeedGetc(feed);
  fpFeedUngetc(feed, c);
}

}  // namespace

int fpIsAsciiFilterName(const char* name) {
  static const char* const kNames[] = {"AHx", "ASCIIHexDecode", "A85", "ASCII85Decode"};
  for (const char* ascii : kNames) {
    if (std::strcmp(name, ascii) == 0) return 1;
  }
  return 0;
}

int fpImageHasAsciiFilter(FPDict* dict) {
  FPObj* filter = fpDictFind(dict, "Filter");
  if (!filter) filter = fpDictFind(dict, "F");
  return namesAsciiFilter(filter) ? 1 : 0;
}

VisObj* fpInlineImageCreate(FPDoc* doc) {
  VisObj* node = fpVisAlloc(doc->mainChain, kVisInlineImage);
  if (!node) trvSetError(kErrOutOfMemory, "Inline image data");
  return node;
}

int fpInlineImageAppend(FPDoc* doc, VisObj* node) {
  FPPage* page = fpContentPage(doc, "ID");
  if (!page) return trvGetError();
  node->extGState = page->gstate.extGState;
  if (int rc = fpVisSetExtGState(page, node)) return rc;
  fpPageAppendVisObject(page, node);
  return 0;
}

namespace {

int readInlineImage(FPDoc* doc, FPPage* page, FPDict* dict, FPFeed* content) {
  if (fpImageHasAsciiFilter(dict)) skipLineEnds(content);
  VisObj* node = fpInlineImageCreate(doc);
  if (!node) return trvGetError();
  VisImage* image = fpVisImage(node);
  image->inlineStream.isInline = 1;
  image->inlineStream.owner = doc;
  image->inlineStream.dict = dict;
  if (int rc = fpImageReadDict(page, node, &image->inlineStream, nullptr)) return rc;
  if (int rc = readData(doc, page, node, content)) {
    // Data refused before it was read is passed over as data.
    if (rc == kErrLimitCheck) skipToImageEnd(content);
    return rc;
  }
  skipToImageEnd(content);
  return fpInlineImageAppend(doc, node);
}

}  // namespace

int fpfInlineImageData(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "ID");
  if (!page) return trvGetError();
  if (int rc = fpfDictClose(doc)) return rc;
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPDict* dict = top->v.dict;
  FPStream* file = fpExecStackCurrentFile(doc);
  if (!file || !file->topFeed) return trvSetError(kErrReadFailed, "Inline image outside content");
  FPFeed* content = file->topFeed;
  // The data is read past the scanner: its bytes are work all the same.
  long before = content->position;
  int rc = readInlineImage(doc, page, dict, content);
  fpRunAddWork(doc, content->position - before);
  return rc;
}
