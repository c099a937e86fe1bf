#pragma once
// Copying display-list nodes into another chain (clipboard, undo, pages).
#include "core/objects/object.h"

struct FPPage;
struct VisObj;

// A copy of `node` from `chain`, with the node's links; with a page its
// next is cleared (callers link it). A text's glyphs and editing record and
// a path's segments and dash pattern are copied into the chain, a galley through
// fpGalleyCopy; an image shares its data and strips; a GSave or GRestore is
// its header. Other kinds are not copied: null without error. Owned by the
// chain; null with the chain's error 4 (or the editing record's error).
VisObj* fpVisCopy(FPPage* page, TRVChain* chain, VisObj* node);
