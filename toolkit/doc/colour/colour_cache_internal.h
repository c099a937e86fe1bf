#pragma once
// What a page's content reads of colour spaces and tint functions, kept for
// the time of one parse: a colour space or function object is read once per
// page, however many `cs` and `Do` name it (reading a sampled function
// decodes its samples, a calculator function scans its program). Records are
// from the page's chain; they are used only while that chain is the page's.
#include <unordered_map>

#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

struct ColourCache {
  struct Space {
    FPColour* colour;  // null when reading failed
    int error;
  };
  TRVChain* chain;  // the chain the records come from
  std::unordered_map<const void*, Space> spaces;        // by colour-space array
  std::unordered_map<const void*, MathFunc*> functions;  // by function dictionary or stream
};

// Gives the page a cache for the life of the scope (none when it has one).
class ColourCacheScope {
 public:
  explicit ColourCacheScope(FPPage* page);
  ~ColourCacheScope();
  ColourCacheScope(const ColourCacheScope&) = delete;
  ColourCacheScope& operator=(const ColourCacheScope&) = delete;

 private:
  FPPage* page_;
  ColourCache cache_;
  bool owner_;
};

// The page's cache while records can be kept in it (the page reads into the
// chain the cache was made for), else null.
ColourCache* fpColourCacheOf(FPPage* page);
