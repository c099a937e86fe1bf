#pragma once
// The tree of a stored font: character codes (compared as signed integers)
// to slot indices. Nodes are heap blocks (tag "cache tree node"); a stored
// font's tree never holds more than its 400 slots.
#include <cstdint>

struct GlyphTreeNode {
  int32_t code;
  int32_t slot;
  GlyphTreeNode* left;
  GlyphTreeNode* right;
};

// The slot of `code`, or -1.
int glyphTreeFind(const GlyphTreeNode* root, int32_t code);

// Adds `code` with `slot` (a code already there keeps its slot). 0, or error 4.
int glyphTreeAdd(GlyphTreeNode** root, int32_t code, int32_t slot);

// Takes `code` out; nothing when it is not there.
void glyphTreeRemove(GlyphTreeNode** root, int32_t code);

// Frees every node; the tree becomes empty.
void glyphTreeFree(GlyphTreeNode** root);
