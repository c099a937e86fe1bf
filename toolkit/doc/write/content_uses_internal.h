#pragma once
// The pages that use each content stream, counted once for a save that
// rewrites many pages: whether an old stream is still used elsewhere is then
// one lookup, not a look at every page.
#include <unordered_map>

#include "core/objects/object.h"

struct FPPage;

struct FPContentUses {
  bool counted = false;                        // the pages are counted at the first question
  std::unordered_map<FPObjKey, int> pages;     // stream object -> pages whose /Contents name it
};

// fpPageWriteContent for one page of a save that rewrites several: `uses`
// (may be null: every other page is looked at) answers whether the old
// stream is used by another page, and is told that this page uses it no
// longer.
int fpPageWriteContentCounted(FPPage* page, FPContentUses* uses);
