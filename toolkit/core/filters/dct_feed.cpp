#include "core/filters/dct_feed_internal.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
// jerror.h after jpeglib.h: it needs its types.
#include <jerror.h>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filter_feed_internal.h"
#include "core/filters/image_limits.h"

namespace {

constexpr long kChunkSize = 32768;

struct DctError {
  jpeg_error_mgr base;
  jmp_buf jump;
};

struct DctSource {
  jpeg_source_mgr base;
  FPFeed* upstream;
  uint8_t* buffer;  // "JPEG low level buffer"
  long chunkSize;
  int ended;        // the upstream has nothing more; the end marker is supplied
};

struct DctFeed {
  FPFeed head;
  jpeg_decompress_struct info;
  DctError error;
  DctSource source;
  uint8_t* scanLine;  // "DCT ScanBuff": output width x output components
  long scanLineBytes;
  int active;         // `info` holds a live decompression record
  FPFeedFailure failure;  // set again at the end of the data
};

DctFeed* asDct(FPFeed* feed) { return fpFeedRecord<DctFeed>(feed); }

// --- libjpeg callbacks. libjpeg may jump out of the calls that reach them, so
// --- none of them holds a C++ object.

// The fatal exit: records the library's message, drops the decompression
// record and jumps back into dctGuarded, whose step then fails.
void dctErrorExit(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  auto* feed = static_cast<DctFeed*>(info->client_data);
  fpFailureKeep(&feed->failure, trvSetError(kErrSystem, "JPEG Engine error: %s", text));
  jpeg_destroy_decompress(&feed->info);
  feed->active = 0;
  longjmp(feed->error.jump, 1);
}

// Warnings (corrupt data the library can step over) are not shown anywhere.
void dctOutputMessage(j_common_ptr) {}

void dctInitSource(j_decompress_ptr) {}

boolean dctFillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<DctSource*>(info->src);
  long got = source->ended ? 0 : fpFeedRead(source->upstream, source->buffer, source->chunkSize);
  if (got <= 0) {
    // Truncated data: an end-of-image marker lets the library finish the
    // image with what it has instead of failing.
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    if (!source->ended) WARNMS(info, JWRN_JPEG_EOF);
    source->ended = 1;
    source->base.next_input_byte = kEndOfImage;
    source->base.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }
  source->base.next_input_byte = source->buffer;
  source->base.bytes_in_buffer = static_cast<std::size_t>(got);
  return TRUE;
}

void dctSkipInput(j_decompress_ptr info, long count) {
  auto* source = reinterpret_cast<DctSource*>(info->src);
  while (count > static_cast<long>(source->base.bytes_in_buffer)) {
    count -= static_cast<long>(source->base.bytes_in_buffer);
    source->base.bytes_in_buffer = 0;
    dctFillInput(info);
    if (source->ended) return;  // keep the supplied end marker
  }
  if (count <= 0) return;
  source->base.next_input_byte += count;
  source->base.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void dctTermSource(j_decompress_ptr) {}

// --- Steps that run under the jump buffer: plain C, no C++ objects.

// Creates the decompression record, reads the header and starts decoding.
int dctStart(DctFeed* feed) {
  jpeg_create_decompress(&feed->info);
  feed->active = 1;
  // A progressive image beyond this needs backing store, which libjpeg then
  // refuses with an error instead of allocating it.
  // Progressive images keep two bytes per sample: twice what the image's
  // reader can use, beyond which the image is not what its dictionary says.
  feed->info.mem->max_memory_to_use = static_cast<long>(fpImageWorkBudget(feed->head.decodedLimit, 3));
  feed->info.src = &feed->source.base;
  jpeg_read_header(&feed->info, TRUE);
  jpeg_calc_output_dimensions(&feed->info);
  uint64_t bytes = 0;
  int code = fpImageSizeCheck(feed->info.output_width, feed->info.output_height,
                              feed->info.output_components, 8, "JPEG", &bytes);
  if (!code) {
    feed->scanLineBytes = static_cast<long>(feed->info.output_width) * feed->info.output_components;
    feed->scanLine = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(feed->scanLineBytes), "DCT ScanBuff"));
    if (!feed->scanLine) code = kErrOutOfMemory;
  }
  if (code) {
    jpeg_destroy_decompress(&feed->info);
    feed->active = 0;
    return code;
  }
  jpeg_start_decompress(&feed->info);
  return 0;
}

// Decodes the next row into the scan-line buffer and points the window at
// it; after the last row the decoder reads through the end marker (so an
// inline image leaves nothing of its data behind) and is released. Data that
// ended early still gives every row (the missing part grey), but the end of
// the data then reports it. Returns 0; a library failure jumps out instead.
int dctNextRow(DctFeed* feed) {
  JSAMPROW row = feed->scanLine;
  int gotRow = jpeg_read_scanlines(&feed->info, &row, 1) == 1;
  if (gotRow) fpFeedWindowSet(&feed->head, feed->scanLine, feed->scanLineBytes);
  if (!gotRow || feed->info.output_scanline >= feed->info.output_height) {
    jpeg_finish_decompress(&feed->info);
    jpeg_destroy_decompress(&feed->info);
    feed->active = 0;
    if (feed->source.ended)
      fpFailureKeep(&feed->failure, trvSetError(kErrSystem, "JPEG Engine error: Premature end of JPEG file"));
  }
  return 0;
}

enum DctStep { kDctStart, kDctNextRow };

// The one function that libjpeg's fatal exit jumps back into. It holds no C++
// object, so the jump never skips a destructor; the exit has already released
// the decompression record when the jump arrives.
int dctGuarded(DctFeed* feed, DctStep step) {
  if (setjmp(feed->error.jump)) return kErrSystem;
  return step == kDctStart ? dctStart(feed) : dctNextRow(feed);
}

// --- The feed.

void dctRelease(DctFeed* feed) {
  if (feed->active) jpeg_destroy_decompress(&feed->info);
  feed->active = 0;
  std::free(feed->source.buffer);
  feed->source.buffer = nullptr;
  std::free(feed->scanLine);
  feed->scanLine = nullptr;
  fpFeedWindowClear(&feed->head);
}

int dctRefill(FPFeed* head) {
  DctFeed* feed = asDct(head);
  if (!feed->active) {
    fpFailureRaise(&feed->failure);
    return 0;
  }
  // A row that fails after it was decoded (in the final read through the
  // end marker) is still delivered.
  fpFeedWindowClear(head);
  dctGuarded(feed, kDctNextRow);
  return feed->head.next != feed->head.end;
}

int dctReset(FPFeed* head) {
  DctFeed* feed = asDct(head);
  dctRelease(feed);
  fpFailureKeep(&feed->failure, 0);
  DctSource& source = feed->source;
  source.chunkSize = head->isInline ? 1 : kChunkSize;
  source.ended = 0;
  source.buffer = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(source.chunkSize), "JPEG low level buffer"));
  int code = source.buffer ? 0 : kErrOutOfMemory;
  if (!code) {
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    code = dctGuarded(feed, kDctStart);
  }
  if (code) {
    dctRelease(feed);
    head->atEnd = 1;
  }
  return code;
}

int dctAtEnd(FPFeed* head) { return head->next == head->end && !asDct(head)->active; }

int dctGetc(FPFeed* head) { return fpFeedWindowGetc(head, dctRefill); }

long dctRead(FPFeed* head, void* buffer, long count) { return fpFeedWindowRead(head, buffer, count, dctRefill, -1); }

// Decoded data cannot be repositioned; a seek changes nothing.
int dctSeek(FPFeed*, long, int) { return 1; }

long dctTell(FPFeed*) { return 0; }

void dctClose(FPFeed* head) {
  dctRelease(asDct(head));
  head->atEnd = 1;
}

void dctFree(FPFeed* head) {
  dctRelease(asDct(head));
  std::free(head);
}

const FPFeedProcs kDctProcs = {
    .free = dctFree,
    .atEnd = dctAtEnd,
    .getc = dctGetc,
    .read = dctRead,
    .seek = dctSeek,
    .tell = dctTell,
    .reset = dctReset,
    .close = dctClose,
};

}  // namespace

FPFeed* fpDCTFeedCreate(FPFeed* upstream, long limit) {
  FPFeed* head = fpFeedAlloc(sizeof(DctFeed), "DCT Feed", kFeedDCT, &kDctProcs, upstream, limit);
  if (!head) return nullptr;
  DctFeed* feed = asDct(head);
  jpeg_std_error(&feed->error.base);
  feed->error.base.error_exit = dctErrorExit;
  feed->error.base.output_message = dctOutputMessage;
  feed->info.err = &feed->error.base;
  feed->info.client_data = feed;
  DctSource& source = feed->source;
  source.upstream = upstream;
  source.base.init_source = dctInitSource;
  source.base.fill_input_buffer = dctFillInput;
  source.base.skip_input_data = dctSkipInput;
  source.base.resync_to_restart = jpeg_resync_to_restart;
  source.base.term_source = dctTermSource;
  return head;
}
