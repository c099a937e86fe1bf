#pragma once
// What a page dictionary draws: its /Contents and its own /Resources, kept
// as values. The streams and dictionaries they name stay in the document,
// so a page whose content was written anew can be put back as it was.
#include <cstdint>
#include <unordered_set>

#include "core/objects/object.h"

struct FPPageContent {
  FPObj contents;   // type kObjNull when the page has none
  FPObj resources;  // the page's own; type kObjNull when it inherits them
};

// The entries of page `index` now. 0, or error 19 "fpDocGetPage: pageNum"
// for an index outside the document, 3 "Page dictionary" when the page
// object is no dictionary.
int fpPageContentGet(FPDoc* doc, int32_t index, FPPageContent* content);

// Puts the entries back (an entry of type kObjNull is taken out). A loaded
// page ends its text editing, drops its display list and counts as
// modified, so that whatever shows it reads its content again. 0, or the
// errors of fpPageContentGet and of the put.
int fpPageContentPut(FPDoc* doc, int32_t index, const FPPageContent* content);

// Calls `use` once for each stream object a /Contents value names (a
// reference, or an array of them).
template <typename Use>
void fpPageContentForEachStream(const FPObj* contents, Use use) {
  if (!contents) return;
  if (contents->type == kObjRef) return use(contents->v.key);
  if (contents->type != kObjArray) return;
  std::unordered_set<FPObjKey> named;
  for (int32_t i = 0; i < contents->v.array->count; ++i) {
    const FPObj& element = contents->v.array->elements[i];
    if (element.type == kObjRef && named.insert(element.v.key).second) use(element.v.key);
  }
}
