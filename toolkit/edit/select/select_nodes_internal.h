#pragma once
// What the selection asks of display nodes, by the engine's own terms: a
// clipping mask is a path that clips and paints (paint codes 20 to 23), the
// head of a gradient run whose last member carries the run-end flag.
#include <vector>

#include "core/geometry/path_op.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_obj.h"

struct FPPage;
struct TextGalley;

inline bool selectIsPath(const VisObj* node) { return node && node->kind == kVisPath; }

inline bool selectIsClippingMask(const VisObj* node) {
  return selectIsPath(node) && fpPathIsClipPainted(fpVisGetPaintCode(node));
}

// A path that clips (paint codes 18 to 23).
inline bool selectIsClipPath(const VisObj* node) {
  return selectIsPath(node) && fpPaintCodeClips(fpVisGetPaintCode(node));
}

inline bool selectIsSaveLevel(const VisObj* node) { return node->kind == kVisGSave || node->kind == kVisGRestore; }

inline bool selectIsImage(const VisObj* node) { return node->kind == kVisImage || node->kind == kVisInlineImage; }

// The node's box, normalised.
FPRect selectNodeBox(const VisObj* node);

// The last member of the gradient run after `mask` (the node with the
// run-end flag), or null when the list ends first.
VisObj* selectGradientRunEnd(const VisObj* mask);

// The node's hidden or lock flag; a galley passes it on to its characters,
// which the renderer and the hit tests read.
void selectSetHidden(VisObj* node, int flag);
void selectSetLocked(VisObj* node, int flag);

// Every galley of the story whose characters include `node` on the page,
// in line order; empty when no galley of the page holds it.
std::vector<TextGalley*> selectStoryGalleysOf(const FPPage* page, const VisObj* node);
