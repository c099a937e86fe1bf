#pragma once
// Internal to the tree searches: the descent through /Kids that name trees
// and number trees share. Each kind of tree gives its texts and its steps
// (the /Limits test, the leaf search, the miss) in a TreeKind; the search
// keeps the nodes on the path from the root, so that a node met again among
// its own descendants, or a path longer than kSearchTreeMaxDepth, ends it.
#include <vector>

#include "doc/model/search_tree.h"

struct TreeSearch;

struct TreeKind {
  const char* leafKey;         // "Names" or "Nums"
  const char* missingElement;  // error 3 texts of the kind of tree
  const char* badFormat;
  const char* tooDeep;
  // kTreeBelow or kTreeAbove when the node's /Limits put the key outside
  // it, 0 inside it or without /Limits, kTreeNotFound when malformed.
  int (*checkLimits)(TreeSearch* search, FPDict* node);
  // The search of a leaf's key and value array: a search tree result.
  int (*searchLeaf)(TreeSearch* search, FPArray* leaf);
  // Sets the error of a key that is not in the tree; kTreeNotFound.
  int (*notFound)(TreeSearch* search);
  // Called when a kid that holds the key's range does not find it; may be null.
  void (*missInKid)(TreeSearch* search);
};

// One search; a kind's own search record derives from it.
struct TreeSearch {
  const TreeKind* kind;
  std::vector<const FPDict*> path;
};

// Sets error 3 with `message`; kTreeNotFound.
int treeSearchFail(const char* message);

// Searches the subtree at `node`: its leaf array when it has one, else its
// /Kids, halving them by their /Limits. A search tree result.
int treeSearchNode(TreeSearch* search, FPDict* node);
