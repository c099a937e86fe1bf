/*
 * Normalises a copy of a node's box, and scans forward for a gradient run's flagged end.
 */
#include "edit/select/select_nodes_internal.h"

#include "core/geometry/rect.h"

FPRect selectNodeBox(const VisObj* node) {
  FPRect box = node->bbox;
  fpRectNormalise(&box);
  return box;
}

VisObj* selectGradientRunEnd(const VisObj* mask) {
  for (VisObj* node = mask->next; node; node = node->next)
    if (node->gradientEnd) return node;
  return nullptr;
}
