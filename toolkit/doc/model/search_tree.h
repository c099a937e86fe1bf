#pragma once
// The two PDF search trees: name trees map strings to values (named
// destinations), number trees map integers to values (the structure tree's
// parent tree). Keys compare whole: "ch1" never finds "ch10". A tree from a
// file may be hostile: a node that is its own ancestor, or a tree deeper
// than kSearchTreeMaxDepth, ends the search with error 3.
#include <cstdint>

#include "core/objects/object.h"

constexpr int kSearchTreeMaxDepth = 64;

// Results of nameTreeFind and fpNumTreeLookup.
constexpr int kTreeFound = 0;
constexpr int kTreeBelow = -1;      // the key lies below the node's /Limits
constexpr int kTreeAbove = 1;       // above them
constexpr int kTreeNotFound = -2;   // not found or malformed (error status set)

// The value under `key` (`length` bytes: keys are byte strings, zero bytes
// included) in the name tree whose root is the dictionary object `root`,
// owned by its document; null with the error status set when it is not
// found, `root` is no dictionary or the tree is malformed.
FPObj* fpNameTreeLookup(const FPObj* root, const char* key, uint32_t length);

// Searches the subtree at `node` for the `length` bytes of `key`; on kTreeFound `*value` is the
// value (a reference resolved) and the error status is cleared. Otherwise
// kTreeBelow or kTreeAbove (from /Limits) or kTreeNotFound with error 3:
// "Missing array element in names tree", "Incorrect format for names tree",
// "Name '%s' missing from Names tree", or "Names tree loops or is too deep".
int nameTreeFind(FPDict* node, const char* key, uint32_t length, FPObj** value);

// Searches the number tree at `node` for `number`. On kTreeFound `*value`
// is its value and `*key` (when not null) the number, the error status
// cleared. On a miss in a leaf the value (and key) of the entry with the
// largest key below the number (by less than 1,000,000) is left in them;
// a miss among kids leaves null. kTreeBelow, kTreeAbove, or kTreeNotFound
// with error 3 "Missing array element in num tree", "Incorrect format for
// number tree", "Number '%d' missing from Number tree" or "Number tree loops
// or is too deep".
int fpNumTreeLookup(FPDict* node, int32_t number, FPObj** value, int32_t* key);

// 1 when /Limits holds two integers, stored in `*low` and `*high`; else
// both 0 and 0, or the array's error code when /Limits has fewer elements.
int numTreeGetLimits(FPDict* node, int32_t* high, int32_t* low);
