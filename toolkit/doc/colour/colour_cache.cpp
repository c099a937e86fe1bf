/*
 * Ties a page's cache to the chain it was started for: if the page's chain changes, lookups give
 * null though the cache stays allocated until dropped.
 */
#include "doc/colour/colour_cache_internal.h"

#include <new>

bool fpColourCacheStart(FPPage* page) {
  if (!page->colourCache) page->colourCache = new (std::nothrow) ColourCache{page->chain, {}, {}, {}};
  return page->colourCache != nullptr;
}

void fpColourCacheDrop(FPPage* page) {
  delete page->colourCache;
  page->colourCache = nullptr;
}

ColourCache* fpColourCacheOf(FPPage* page) {
  ColourCache* cache = page ? page->colourCache : nullptr;
  return cache && cache->chain == page->chain ? cache : nullptr;
}
