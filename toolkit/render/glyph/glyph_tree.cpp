#include "render/glyph/glyph_tree.h"

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// The link that holds `code`, or the empty link where it would go.
GlyphTreeNode** linkOf(GlyphTreeNode** root, int32_t code) {
  GlyphTreeNode** link = root;
  while (*link && (*link)->code != code) link = code < (*link)->code ? &(*link)->left : &(*link)->right;
  return link;
}

}  // namespace

int glyphTreeFind(const GlyphTreeNode* root, int32_t code) {
  while (root && root->code != code) root = code < root->code ? root->left : root->right;
  return root ? root->slot : -1;
}

int glyphTreeAdd(GlyphTreeNode** root, int32_t code, int32_t slot) {
  GlyphTreeNode** link = linkOf(root, code);
  if (*link) return 0;
  auto* node = static_cast<GlyphTreeNode*>(trvMalloc(sizeof(GlyphTreeNode), "cache tree node"));
  if (!node) return trvGetError();
  *node = {code, slot, nullptr, nullptr};
  *link = node;
  return 0;
}

void glyphTreeRemove(GlyphTreeNode** root, int32_t code) {
  GlyphTreeNode** link = linkOf(root, code);
  GlyphTreeNode* node = *link;
  if (!node) return;
  if (!node->left || !node->right) {
    *link = node->left ? node->left : node->right;
  } else {
    // The smallest node of the right subtree takes the node's place.
    GlyphTreeNode** least = &node->right;
    while ((*least)->left) least = &(*least)->left;
    GlyphTreeNode* successor = *least;
    *least = successor->right;
    successor->left = node->left;
    successor->right = node->right;
    *link = successor;
  }
  std::free(node);
}

void glyphTreeFree(GlyphTreeNode** root) {
  // Unlinks left children into right spines so that no recursion is needed.
  GlyphTreeNode* node = *root;
  while (node) {
    if (node->left) {
      GlyphTreeNode* left = node->left;
      node->left = left->right;
      left->right = node;
      node = left;
    } else {
      GlyphTreeNode* right = node->right;
      std::free(node);
      node = right;
    }
  }
  *root = nullptr;
}
