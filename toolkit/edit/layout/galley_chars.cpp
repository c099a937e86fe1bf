/*
 * Runs a callback over a galley's characters, line by line in reading order, and builds locking,
 * unlocking, showing, colouring and line widths on that one walk. The lines of a story form one
 * chain through several galleys, so the walk ends at the first line that belongs to another
 * galley, not only at the end of the chain. Settings reach the callback through the `user`
 * pointer, which points to a struct on the caller's stack; that is enough because the walk is over
 * before the caller returns.
 */
#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/model/galley_services.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"

namespace {

bool inRun(const TextGalley* galley, const TLine* line) { return line && line->galley == galley; }

constexpr uint8_t kEditedChar = 0x10;

}  // namespace

// A nonzero result from `visit` stops the walk, but the caller gets trvGetError() and not that
// result, so a callback that fails has to set the error itself. Characters already visited keep
// their changes.
int fpGalleyForEachChar(TextGalley* galley, int (*visit)(VisObj* node, void* user), void* user) {
  if (!galley || !visit) return 0;
  for (TLine* line = galley->firstLine; inRun(galley, line); line = line->next)
    for (int32_t i = 0; i < line->count; ++i)
      if (visit(line->nodes[i], user) != 0) return trvGetError();
  return 0;
}

int fpGalleyLock(TextGalley* galley) {
  return fpGalleyForEachChar(galley, [](VisObj* node, void*) {
    fpVisSetLocked(node, 1);
    return 0;
  }, nullptr);
}

int fpGalleyUnlock(TextGalley* galley) {
  return fpGalleyForEachChar(galley, [](VisObj* node, void*) {
    fpVisSetLocked(node, 0);
    return 0;
  }, nullptr);
}

int fpGalleyShowChars(TextGalley* galley) {
  return fpGalleyForEachChar(galley, [](VisObj* node, void*) {
    fpVisSetHidden(node, 0);
    return 0;
  }, nullptr);
}

VisObj* fpTLGalleyFirstChar(const VisObj* galleyNode) {
  const TextGalley* galley = reinterpret_cast<const TextGalley*>(galleyNode);
  TLine* first = galley->firstLine;
  // Looks at the first line only: when that line is empty the result is null, even if later lines
  // hold text.
  return first && first->count > 0 ? first->nodes[0] : nullptr;
}

int fpTLGalleySetCharColours(VisObj* galleyNode, const FPColour* colour, int mode, int fill) {
  struct Paint {
    const FPColour* colour;
    int mode;
    int fill;
  } paint = {colour, mode, fill};
  return fpGalleyForEachChar(reinterpret_cast<TextGalley*>(galleyNode), [](VisObj* node, void* user) {
    const Paint* p = static_cast<const Paint*>(user);
    VisText* text = fpVisText(node);
    // Mode 255 leaves the render mode alone. Any other mode replaces it but keeps bit 0x10: an old
    // value of 0x12 with mode 1 gives 0x11.
    if (p->mode != 255) text->renderMode = static_cast<uint8_t>(p->mode | (text->renderMode & kEditedChar));
    (p->fill ? text->fill : text->stroke) = *p->colour;
    return 0;
  }, &paint);
}

int fpTLGalleySetCharLineWidths(FPPage* page, VisObj* galleyNode, float width, float secondWidth) {
  struct Widths {
    FPPage* page;
    float width;
    float second;
  } widths = {page, width, secondWidth};
  return fpGalleyForEachChar(reinterpret_cast<TextGalley*>(galleyNode), [](VisObj* node, void* user) {
    const Widths* w = static_cast<const Widths*>(user);
    fpVisSetLineWidth(w->page, node, w->width, w->second);
    return 0;
  }, &widths);
}
