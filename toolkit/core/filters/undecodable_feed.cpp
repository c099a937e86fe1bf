/*
 * Stands at the top of a filter chain that could not be built and answers a reset, getc or read
 * with the error that was current when the feed was made. Creation copies that error into the
 * feed's own record, and the procs raise it again from there, so the failure shows when the stream
 * is read and not when it is loaded.
 */
#include "core/filters/undecodable_feed_internal.h"

#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/filter_feed_internal.h"

namespace {

struct UndecodableFeed {
  FPFeed head;
  FPFeedFailure failure;
};

const FPFeedFailure& failureOf(FPFeed* feed) { return fpFeedRecord<UndecodableFeed>(feed)->failure; }

int undecodableReset(FPFeed* feed) { return fpFailureRaise(&failureOf(feed)); }

int undecodableGetc(FPFeed* feed) {
  fpFailureRaise(&failureOf(feed));
  return -1;
}

long undecodableRead(FPFeed* feed, void*, long) {
  fpFailureRaise(&failureOf(feed));
  return -1;
}

// At the end from the start: a caller that tests this before reading gets no data, and no error is
// raised here.
int undecodableAtEnd(FPFeed*) { return 1; }

long undecodableTell(FPFeed*) { return 0; }

const FPFeedProcs kUndecodableProcs = {.free = nullptr,
                                       .atEnd = undecodableAtEnd,
                                       .getc = undecodableGetc,
                                       .read = undecodableRead,
                                       .seek = nullptr,
                                       .tell = undecodableTell,
                                       .reset = undecodableReset,
                                       .close = nullptr};

}  // namespace

FPFeed* fpUndecodableFeedCreate(FPFeed* upstream) {
  FPFeedFailure failure = {};
  // Kept before fpFeedAlloc, which may set an error of its own. With no error current,
  // kErrNoSuchObject takes its place, so the feed still has one to raise.
  fpFailureKeep(&failure, trvGetError() ? trvGetError() : kErrNoSuchObject);
  FPFeed* feed = fpFeedAlloc(sizeof(UndecodableFeed), "Undecodable feed", upstream->kind, &kUndecodableProcs,
                             upstream, -1);
  if (!feed) return nullptr;
  fpFeedRecord<UndecodableFeed>(feed)->failure = failure;
  return feed;
}
