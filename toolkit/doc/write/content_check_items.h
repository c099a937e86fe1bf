#pragma once
// What a display list draws as the content writer writes it: one item per
// glyph, path, image strip, form drawn by name and marked-content node, in
// painting order.
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"

#include "core/objects/char_string.h"
#include "doc/content/vis_obj.h"

enum class CheckItemKind : uint8_t { kGlyph, kPath, kImage, kFormStart, kFormEnd, kMark };

struct CheckItem {
  CheckItemKind kind;
  const VisObj* node;   // the node it comes from (an image strip's own); null for an EMC the writer adds
  uint8_t nodeKind;     // the node's VisKind
  FPCharEntry glyph;    // kGlyph: the character
  // kGlyph in clip mode: the item belongs to the clip run of the glyph
  // before it.
  bool sameClipRun;
  int32_t clip;         // item index of the clipping path it lies in; -1 none
  int32_t form;         // item index of the drawn form it lies in; -1 none
  // kPath: the paint code the path reads back with. A drawn page's shaded
  // path (a gradient clip variant) reads back as the path it was drawn
  // from, a shading as its clip (W* n) and the shading in it.
  int16_t paintCode;
};

// The items of the list from `first` on. Text characters come from the
// node's copy without placeholders.
std::vector<CheckItem> checkItems(const VisObj* first);

// A path's segments as content reads them back: every kind drawn as moves
// (m), lines (l), cubic curves (c, three points) and closes (h), and a last
// move, which the writer writes too.
struct CheckSegments {
  std::string ops;
  std::vector<FPPoint> points;
};
CheckSegments checkSegments(const VisObj* path);
