#include "core/filters/jbig2_feed_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filter_feed_internal.h"
#include "core/filters/image_limits.h"
#include "core/filters/jbig2_decoder_internal.h"

namespace {

struct Jbig2Feed {
  FPFeed head;
  uint8_t* globals;  // "JBig2 Globals"
  std::size_t globalsLength;
  int decoded;       // the decoder has run for this feed
  FPJBIG2Bitmap bitmap;
  FPFeedFailure failure;
  int open;          // delivering the bitmap since the last reset
};

Jbig2Feed* asJbig2(FPFeed* feed) { return fpFeedRecord<Jbig2Feed>(feed); }

// Points the window at the bitmap from `position` on.
void jbig2Window(Jbig2Feed* feed, std::size_t position) {
  if (feed->bitmap.bits)
    fpFeedWindowSet(&feed->head, feed->bitmap.bits + position, static_cast<long>(feed->bitmap.size - position));
  else
    fpFeedWindowClear(&feed->head);
}

// The window is the whole bitmap: once it is used up the data has ended.
int jbig2Refill(FPFeed* head) {
  fpFailureRaise(&asJbig2(head)->failure);
  return 0;
}

int jbig2Decode(Jbig2Feed* feed) {
  std::size_t length = 0;
  uint8_t* data = fpFeedReadAll(feed->head.upstream, fpImageEncodedBudget(feed->head.decodedLimit), "JBig2 Data",
                                &length);
  if (!data) return trvGetError();
  // The page and the decoder's regions: a few times the bitmap the image's
  // reader can use.
  int code = fpJBIG2DecodePage(data, length, feed->globals, feed->globalsLength, &feed->bitmap,
                               fpImageWorkBudget(feed->head.decodedLimit, 3));
  std::free(data);
  fpFailureKeep(&feed->failure, code);
  feed->decoded = 1;
  return code;
}

// Decodes at the first reset only; later resets rewind the decoded page.
int fpJBIG2FeedReset(FPFeed* head) {
  Jbig2Feed* feed = asJbig2(head);
  feed->open = 0;
  if (!feed->decoded) {
    int code = jbig2Decode(feed);
    // A read that failed leaves nothing decoded: the next reset tries again.
    if (code && !feed->decoded) {
      head->atEnd = 1;
      return code;
    }
  }
  feed->open = 1;
  jbig2Window(feed, 0);
  return fpFailureRaise(&feed->failure);
}

int jbig2AtEnd(FPFeed* head) { return !asJbig2(head)->open || head->next == head->end; }

int jbig2Getc(FPFeed* head) { return asJbig2(head)->open ? fpFeedWindowGetc(head, jbig2Refill) : -1; }

long jbig2Read(FPFeed* head, void* buffer, long count) {
  return asJbig2(head)->open ? fpFeedWindowRead(head, buffer, count, jbig2Refill, 0) : 0;
}

int jbig2Seek(FPFeed* head, long offset, int origin) {
  Jbig2Feed* feed = asJbig2(head);
  if (!feed->open) return -1;
  long size = static_cast<long>(feed->bitmap.size);
  long base = origin == SEEK_SET ? 0 : origin == SEEK_END ? size : head->next ? head->next - feed->bitmap.bits : 0;
  if (offset < -base || offset > size - base) return -1;
  jbig2Window(feed, static_cast<std::size_t>(base + offset));
  head->atEnd = 0;
  return 0;
}

long jbig2Tell(FPFeed* head) {
  Jbig2Feed* feed = asJbig2(head);
  return feed->open && head->next ? head->next - feed->bitmap.bits : 0;
}

void jbig2Close(FPFeed* head) {
  asJbig2(head)->open = 0;
  fpFeedWindowClear(head);
  head->atEnd = 1;
}

void jbig2Free(FPFeed* head) {
  Jbig2Feed* feed = asJbig2(head);
  fpJBIG2BitmapFree(&feed->bitmap);
  std::free(feed->globals);
  std::free(feed);
}

const FPFeedProcs kJbig2Procs = {
    .free = jbig2Free,
    .atEnd = jbig2AtEnd,
    .getc = jbig2Getc,
    .read = jbig2Read,
    .seek = jbig2Seek,
    .tell = jbig2Tell,
    .reset = fpJBIG2FeedReset,
    .close = jbig2Close,
};

}  // namespace

FPFeed* fpJBIG2FeedCreate(FPFeed* upstream, long limit, const uint8_t* globals, std::size_t globalsLength) {
  uint8_t* copy = nullptr;
  if (globals && globalsLength > 0) {
    copy = static_cast<uint8_t*>(trvMalloc(globalsLength, "JBig2 Globals"));
    if (!copy) return nullptr;
    std::memcpy(copy, globals, globalsLength);
  }
  FPFeed* head = fpFeedAlloc(sizeof(Jbig2Feed), "JBig2 Feed", kFeedJBIG2, &kJbig2Procs, upstream, limit);
  if (!head) {
    std::free(copy);
    return nullptr;
  }
  Jbig2Feed* feed = asJbig2(head);
  feed->globals = copy;
  feed->globalsLength = copy ? globalsLength : 0;
  return head;
}
