/*
 * Swaps one DeviceRGB colour for another in text and path nodes, one node at a time or along a
 * list linked by `next`.
 */
#include "doc/annots/vis_recolour.h"

#include "doc/content/path_node.h"
#include "doc/content/text_node.h"

namespace {

bool sameRGB(const FPColour& colour, const FPColour& wanted) {
  if (colour.space != kSpaceDeviceRGB || colour.count < 3) return false;
  // Components are compared exactly, with no tolerance, so a slightly different shade is left
  // alone.
  for (int i = 0; i < 3; ++i) {
    if (colour.comps[i] != wanted.comps[i]) return false;
  }
  return true;
}

void replace(FPColour* colour, const FPColour* oldColour, const FPColour* newColour) {
  // The whole colour record is assigned, so the new colour's space and component count come with
  // it.
  if (colour && sameRGB(*colour, *oldColour)) *colour = *newColour;
}

}  // namespace

void fpVisRecolour(VisObj* node, const FPColour* oldColour, const FPColour* newColour) {
  if (!node || !oldColour || !newColour) return;
  if (node->kind == kVisText) {
    replace(fpTextGetPaintColour(node), oldColour, newColour);
  } else if (node->kind == kVisPath) {
    VisPath* path = fpVisPath(node);
    // Fill and stroke are tested separately; a path may have both replaced, or just one.
    if (fpPathFillsOrClips(node)) replace(&path->fill, oldColour, newColour);
    if (fpPathIsStroked(node, 1)) replace(&path->stroke, oldColour, newColour);
  }
}

// The new colour comes before the old one here, the reverse of fpVisRecolour.
void fpVisRecolourList(VisObj* first, const FPColour* newColour, const FPColour* oldColour) {
  for (VisObj* node = first; node; node = node->next) fpVisRecolour(node, oldColour, newColour);
}
