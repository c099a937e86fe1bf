#pragma once
// What pages inherit through their /Parent chains, found once per tree node
// and kept by the document: ten pages under one chain of 60,000 nodes walk
// it once, not once per page and attribute. Walks keep the nodes they meet
// in a hashed set and end at a node met before.
#include <vector>

#include "core/objects/dict.h"

// The most ancestors whose /Resources a resource lookup falls back on, and
// the most nodes walked up without a record to keep answers in. Real page
// trees are a few levels deep (balanced trees of millions of pages stay
// below 10).
constexpr int kPageInheritMaxDepth = 64;

// The page dictionary itself, or its nearest ancestor through /Parent, that
// holds `key` with a value that is not null; null when none does or a chain
// comes back to a node already met.
FPDict* pageInheritingNode(FPDict* pageDict, const char* key);

// The /Resources dictionaries of the ancestors of the page dictionary,
// nearest first, up to the first ancestor without /Resources and at most
// kPageInheritMaxDepth of them. Valid until the document forgets what it
// found.
const std::vector<FPDict*>& pageAncestorResources(FPDict* pageDict);

// How many nodes the walks of the document have visited (for tests of the
// work inherited lookups take).
long long pageInheritNodesWalked(const FPDoc* doc);

// Forgets what was found, as /Parent links change. A null document is
// ignored.
void pageForgetInherited(FPDoc* doc);
