#pragma once
// Counting values per paragraph dictionary while a story is built.
#include <vector>

#include "core/objects/object.h"
#include "edit/layout/tline.h"

struct TLStatEntry {
  float value;
  int32_t count;
};

// The values counted for each dictionary, in the order first counted.
struct TLStats {
  std::vector<std::pair<FPDict*, std::vector<TLStatEntry>>> dicts;
};

// Counts the value in the dictionary's entries: one within 0.0001 counts
// once more, another value is appended.
void fpTLStatAdd(TLStats* stats, FPDict* dict, float value);

// The gaps between the story's paragraphs counted per paragraph
// dictionary; each counted dictionary gets as "SpaceAfter" its most
// frequent gap (the first on ties). 0 or the error code.
int tlSpaceAfterFromStats(TLine* line);
