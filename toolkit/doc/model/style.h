#pragma once
// Style dictionaries of the editing engine: named text and paragraph styles,
// and the private property dictionaries of display-list nodes, each of which
// may inherit entries from a /Parent dictionary.
#include "core/objects/object.h"

// The value under `key` (as stored) in the dictionary, else along its
// /Parent chain (references to parents resolved). Owned by the dictionary
// holding it; null when absent, for a null dictionary, with the loader's
// error when a parent cannot be loaded, or with error 28 when the chain
// returns to a dictionary already seen.
FPObj* styleLookup(FPDict* style, const char* key);

// The most dictionaries a /Parent chain may hold.
constexpr int kStyleDepthLimit = 64;

// styleLookup, with the dictionary that holds the value in `*owner` (null
// when none). A chain that returns to a dictionary already seen or runs
// deeper than kStyleDepthLimit gives null with error 28. When the whole
// chain lacks the key, a dictionary of it carrying /MCID and /PageNo asks
// the structure element of that marked content for its Layout attribute
// (owner: the element's dictionary).
FPObj* styleLookupOwner(FPDict* style, const char* key, FPDict** owner);

// 1 when the dictionary holds a /Parent dictionary (a reference resolved).
int styleHasParent(FPDict* style);

// Puts `value` under `key` in the dictionary itself: 0, the put's error (4),
// or the name's error. A null dictionary does nothing and gives 0.
int styleSetKey(FPDict* style, const char* key, const FPObj* value);

// A new empty dictionary of the parent's document whose /Parent is `parent`,
// recorded in the document's anonymous dictionaries. Owned by the document;
// null with error 4 (or error 24 "No parent style" for a null parent).
FPDict* ParaStyle(FPDict* parent);
