#pragma once
// The C++ layer over feeds: a feed whose documentation says the caller owns
// it (and the chain below it) held in a unique_ptr.
#include <memory>

#include "core/filters/feed.h"

namespace folvo {

struct FeedFree {
  void operator()(FPFeed* feed) const { fpFeedFree(feed); }
};
using FeedPtr = std::unique_ptr<FPFeed, FeedFree>;

}  // namespace folvo
