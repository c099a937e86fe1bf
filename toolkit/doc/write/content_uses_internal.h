#pragma once
// The pages that use each content stream, counted once for a save that
// rewrites many pages: whether an old stream is still used elsewhere is then
// one lookup, not a look at every page.
#include <unordered_map>

#include "core/objects/object.h"
#include "doc/page/page_content.h"

struct FPPage;

struct FPContentUses {
  bool counted = false;                        // the pages are counted at the first question
  std::unordered_map<FPObjKey, int> pages;     // stream object -> pages whose /Contents name it
  bool keepOld = false;                        // the old streams stay, kept for undo (not counted)
};

// The /Contents of page `index`, or null.
const FPObj* fpDocPageContents(FPDoc* doc, int32_t index);

// Streams an undo or redo step would put back as a page's content
// (docSelectForEachHeldContent): whether `key` is one, and, for a save,
// those that no page draws marked written so that the file leaves them out.
bool fpDocIsHeldContent(FPDoc* doc, FPObjKey key);
void fpDocLeaveOutUnusedContent(FPDoc* doc);

// fpPageWriteContent for one page of a save that rewrites several: `uses`
// (may be null: every other page is looked at) answers whether the old
// stream is used by another page, and is told that this page uses it no
// longer.
int fpPageWriteContentCounted(FPPage* page, FPContentUses* uses);
