#pragma once
// What the page view draws over the rendered page, from the state of the
// view on every paint (never by inverting twice): the note icons of the
// page at their own pixel size, and the pressed look of a link.
#include <cstdint>
#include <vector>

#include "view/page_paint.h"

struct AnnotItem;

// A note's icon: its top left corner on the upright page and its bitmap
// (4 bytes a pixel, R, G, B and a fourth byte that is not 0 where the icon
// is transparent; rows from the top), owned by the note.
struct NoteIconOverlay {
  float left, top;
  const uint8_t* bitmap;
  int width, height;
};

// The icon of `item` with its top left corner at (left, top): its down
// (pressed) icon for `selected` when it has one, else its normal icon; a
// null bitmap when it has none.
NoteIconOverlay noteIconOverlay(const AnnotItem* item, bool selected, float left, float top);

// The icons of the notes to draw: each note's normal icon, or its down
// (pressed) icon for `selected`, at its rectangle's top left corner.
std::vector<NoteIconOverlay> noteIconOverlays(const AnnotItem* notes, const AnnotItem* selected = nullptr);

struct PageOverlays {
  std::vector<NoteIconOverlay> notes;
  // Client rectangles drawn inverted (a link held down with the Hand tool).
  std::vector<ViewRect> pressed;
};

// Draws the overlays into the paint's target (scrolled as `model` is).
void drawPageOverlays(const PageViewModel& model, const PageOverlays& overlays, PaintTarget target);
