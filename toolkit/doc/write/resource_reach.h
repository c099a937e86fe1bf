#pragma once
// What the objects a save keeps still reach, for dropping the fonts and
// XObjects that edited pages stopped using (internal to resource_prune.cpp).
// The walk starts at the trailer and follows every reference, except the
// /Font and /XObject entries of an edited page's own /Resources that its
// display list no longer uses: whatever it does not reach, nothing kept
// names any more.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/objects/object.h"
#include "doc/page/page_record.h"

// A modified page whose display list is whole: what its nodes use.
struct PrunePage {
  FPPage* page;
  std::unordered_set<FPObjKey> usedKeys;       // fonts and XObjects stored as objects
  std::unordered_set<const FPDict*> usedDicts;  // direct font and stream dictionaries
};

// An entry of an edited page's /Font or /XObject dictionary that the page's
// display list does not use.
struct UnusedEntry {
  FPDict* category;  // the /Font or /XObject dictionary
  FPDict* resources; // the /Resources dictionary holding it
  FPName* name;
  FPObjKey key;      // the value's object, 0 for a direct value
  PrunePage* page;
  bool font;         // a /Font entry (else an /XObject entry)
};

struct ReachResult {
  std::unordered_set<FPObjKey> reached;  // objects reached from what is kept
  // Direct values nested beyond the walk's depth were not looked into, so
  // what is not reached may still be named there.
  bool cutShort = false;
  std::vector<UnusedEntry> unused;
  // Resources and category dictionaries of edited pages: how many pages
  // looked into each (an edit needs exactly one).
  std::unordered_map<const FPDict*, int> pageVisits;
};

// Walks the document from its trailer (and its root, info and encryption
// keys). Objects not in memory are read into a scratch chain and forgotten
// again; one that cannot be read (and so cannot be written either) reaches
// nothing. 0, or error 4 when memory runs out for the scratch chain or a
// read; the sets may throw std::bad_alloc.
int resReachWalk(FPDoc* doc, std::vector<PrunePage>& pages, ReachResult* out);
