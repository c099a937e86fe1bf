#pragma once
// What a page's content reads of colour spaces and functions (tint
// transforms, shading functions), kept from its parse until the page's list
// goes: a colour space or function object is read once per page parse,
// however many `cs`, `Do` and `sh` name it, when the page is parsed or
// later drawn (reading a sampled function decodes its samples, a
// calculator function scans its program). Records are from the page's
// chain; they are used only while that chain is the page's.
#include <string>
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
  // Colours' space records by their bytes: one record per distinct space.
  std::unordered_map<std::string, const FPColourSpaceInfo*> infos;
};

// Gives the page a cache when it has none (at the start of its parse);
// false when memory fails (the page is then read without one).
bool fpColourCacheStart(FPPage* page);

// Drops the page's cache (its chain is emptied, or the page goes).
void fpColourCacheDrop(FPPage* page);

// The page's cache while records can be kept in it (the page reads into the
// chain the cache was made for), else null.
ColourCache* fpColourCacheOf(FPPage* page);
