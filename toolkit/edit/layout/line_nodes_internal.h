#pragma once
// A line's array of character nodes: kept in the document's text-layout
// chain and replaced by one twice as large when it is full, so a line of n
// characters costs linear memory and no buffer outlives its document.
#include "edit/layout/tline.h"

// Inserts `node` at `index` (0..count): 0 or error 4.
int tlLineInsertNode(TLine* line, int32_t index, VisObj* node);
// Removes the node at `index` from the line (not from the page).
void tlLineRemoveNode(TLine* line, int32_t index);
// Room for `capacity` nodes: 0 or error 4.
int tlLineReserve(TLine* line, int32_t capacity);

// Whether a text node stands in a page's display list: the list's head is
// a node too, so a linked node always has one before it, and a text node
// taken out keeps no links (a walk of the list would cost the page).
inline bool tlTextLinked(const VisObj* node) { return node->prev != nullptr; }

// Where the node's pen ends, placed from its matrix with its spacing; its
// glyphs keep the places they have (placing them again would round them).
FPMatrix tlPenEnd(VisObj* node);
