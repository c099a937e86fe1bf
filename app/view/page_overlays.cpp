/*
 * Draws note icons and the inverted look of pressed links straight into the picture of a paint.
 * noteIconOverlays walks the linked notes and gathers overlays that only borrow each note's
 * bitmap, so the notes must outlive them; drawPageOverlays then copies the icons and inverts the
 * pressed rectangles last. It has to run after the page was rendered into the same target, because
 * inverting works on the pixels it finds there.
 */
#include "view/page_overlays.h"

#include <cmath>

#include "doc/annotitems/annot_item.h"

namespace {

// Client coordinates to the target picture's.
struct ClientToPicture {
  int dx, dy;
};

// Client plus scroll is a view coordinate, and less the target's origin a picture one: with scroll
// 200 and target y 250, client row 60 becomes 60 - 50 = 10.
ClientToPicture offsetOf(const PageViewModel& model, PaintTarget target) {
  return {model.ScrollX() - target.x, model.ScrollY() - target.y};
}

void drawNoteIcon(const PageViewModel& model, const NoteIconOverlay& note, PaintTarget target, ClientToPicture to) {
  if (!note.bitmap || note.width <= 0 || note.height <= 0) return;
  const ViewPoint scroll = model.PagePointToScroll({note.left, note.top});
  const PageViewModel::PaintFrame frame = model.GetPaintFrame();
  const int left = static_cast<int>(std::lround(scroll.x)) + frame.marginX - model.ScrollX() + to.dx;
  const int top = static_cast<int>(std::lround(scroll.y)) + frame.marginY - model.ScrollY() + to.dy;
  for (int y = 0; y < note.height; ++y) {
    const uint8_t* row = note.bitmap + static_cast<std::size_t>(y) * static_cast<std::size_t>(note.width) * 4;
    for (int x = 0; x < note.width; ++x) {
      const uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
      // A fourth byte of 0 means opaque, the reverse of usual alpha. Pixels beyond the picture are
      // dropped by set, so an icon may overhang its edge.
      if (pixel[3] == 0) target.picture->set(left + x, top + y, {pixel[0], pixel[1], pixel[2]});
    }
  }
}

void invert(PagePicture& picture, ViewRect rect) {
  const ViewRect part = intersectRects(rect, {0, 0, picture.width(), picture.height()});
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      const PageRGB c = picture.at(x, y);
      picture.set(x, y, {static_cast<uint8_t>(255 - c.r), static_cast<uint8_t>(255 - c.g),
                         static_cast<uint8_t>(255 - c.b)});
    }
  }
}

}  // namespace

void drawPageOverlays(const PageViewModel& model, const PageOverlays& overlays, PaintTarget target) {
  if (!model.HasPage()) return;
  const ClientToPicture to = offsetOf(model, target);
  for (const NoteIconOverlay& note : overlays.notes) drawNoteIcon(model, note, target, to);
  for (const ViewRect& r : overlays.pressed) {
    // Rectangles that overlap would have their common part inverted twice and so look unpressed
    // there.
    invert(*target.picture, {r.left + to.dx, r.top + to.dy, r.right + to.dx, r.bottom + to.dy});
  }
}

NoteIconOverlay noteIconOverlay(const AnnotItem* item, bool selected, float left, float top) {
  const AnnotIcon* icon = selected && item->downIcon.bitmap ? &item->downIcon : &item->normalIcon;
  return {left, top, static_cast<const uint8_t*>(icon->bitmap), icon->width, icon->height};
}

std::vector<NoteIconOverlay> noteIconOverlays(const AnnotItem* notes, const AnnotItem* selected) {
  std::vector<NoteIconOverlay> icons;
  for (const AnnotItem* item = notes; item; item = trvAnnotNext(item)) {
    const NoteIconOverlay icon = noteIconOverlay(item, item == selected, item->rect.left, item->rect.top);
    if (icon.bitmap) icons.push_back(icon);
  }
  return icons;
}
