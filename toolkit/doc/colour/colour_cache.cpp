#include "doc/colour/colour_cache_internal.h"

ColourCacheScope::ColourCacheScope(FPPage* page) : page_(page), cache_{page->chain, {}, {}}, owner_(!page->colourCache) {
  if (owner_) page->colourCache = &cache_;
}

ColourCacheScope::~ColourCacheScope() {
  if (owner_) page_->colourCache = nullptr;
}

ColourCache* fpColourCacheOf(FPPage* page) {
  ColourCache* cache = page ? page->colourCache : nullptr;
  return cache && cache->chain == page->chain ? cache : nullptr;
}
