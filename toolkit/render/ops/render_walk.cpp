#include "render/ops/render_walk.h"

#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/content/image.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page.h"
#include "render/glyph/glyph_state.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_prepare.h"
#include "render/ops/render_progress.h"
#include "fonts/font/font.h"
#include "render/text/render_text.h"
#include "render/ops/render_undrawn.h"
#include "render/paint/paint_group.h"

namespace {

// Merged image strips are chained from the first; a chain longer than this
// is damaged.
constexpr int kMaxImageStrips = 1 << 20;

// Text objects whose text clips mark all their text as one run.
bool startsTextClipRun(const VisObj* node) { return fpVisText(node)->clipRunId != kNoClipRun; }

// A character of the editing engine's control font that ends a page or a
// line: drawn from outlines as a marker.
int isControlNode(const VisObj* node) {
  const VisText* text = fpVisText(node);
  if (!fpFontIsControl(text->font) || !text->glyphs || text->glyphs->count != 1) return 0;
  const uint16_t code = text->glyphs->entries[0].code;
  return code == 12 || code == 13;
}

// The last node of the clip run that `first` starts: the text nodes after
// it with the same run mark.
VisObj* textClipRunEnd(VisObj* first) {
  uint8_t run = fpVisText(first)->clipRunId;
  VisObj* last = first;
  while (last->next && last->next->kind == kVisText && fpVisText(last->next)->clipRunId == run) last = last->next;
  return last;
}

// A status of an operation: "cannot be drawn yet" counts the node and lets
// the walk go on.
int settle(RendStruct* context, const VisObj* node, int rc) {
  if (rc != kErrNotAvailable) return rc;
  renderNoteUndrawn(context, node);
  return 0;
}

// Text inside a glyph procedure leaves the procedure's glyph state as it
// found it: the paths after it are the procedure's own.
int drawText(RendStruct* context, const RenderOps* operations, VisObj** node) {
  if (renderClipIsEmpty(context)) return 0;
  if (context->uprightTextOnly &&
      !renderTextIsUpright(&fpVisText(*node)->textMatrix, context->page ? context->page->rotation : 0))
    return 0;
  GlyphStateScope glyphState(context);
  if (startsTextClipRun(*node)) {
    VisObj* first = *node;
    *node = textClipRunEnd(first);
    return settle(context, first, renderTextClipRun(first, *node, context, operations));
  }
  return settle(context, *node, renderTextNode(context, *node, operations, isControlNode(*node)));
}

int drawPath(RendStruct* context, const RenderOps* operations, VisObj* node, VisObj* textNode, FPFont* font) {
  if (!context->glyphOutlineMode && renderClipIsEmpty(context)) return 0;
  // Near-identical fills skipped on one-bit output (render_prepare.h).
  if (fpVisPath(node)->skip == 1 && context->device.bitsPerPixel == 1) return 0;
  if (!operations->path) return 0;
  return settle(context, node, operations->path(context, textNode, font, node, context->glyphOutlineMode));
}

int drawImage(RendStruct* context, const RenderOps* operations, VisObj* node) {
  if (!context->glyphOutlineMode && renderClipIsEmpty(context)) return 0;
  int strips = 0;
  for (VisObj* image = node; image && strips < kMaxImageStrips; image = fpVisImage(image)->nextStrip, ++strips) {
    int rc = operations->image(context, fpVisGetQuad(image), image, fpImageGetInfo(image));
    if (rc == kErrNotAvailable) return settle(context, node, rc);
    if (rc) return rc;
  }
  return 0;
}

int drawNode(RendStruct* context, const RenderOps* operations, VisObj** node, VisObj* textNode, FPFont* font) {
  switch ((*node)->kind) {
    case kVisText: return drawText(context, operations, node);
    case kVisPath: return drawPath(context, operations, *node, textNode, font);
    case kVisGSave: return operations->saveState(context);
    case kVisGRestore: return operations->restoreState(context);
    case kVisFormStart:
      renderClipToForm(context, *node);
      renderGroupBegin(context, *node);
      return 0;
    case kVisFormEnd:
      renderGroupEnd(context, *node);
      return 0;
    case kVisImage:
    case kVisInlineImage: return drawImage(context, operations, *node);
    default: return 0;
  }
}

}  // namespace

int renderTextIsUpright(const FPMatrix* textMatrix, int rotation) {
  // A page turned clockwise by quarter turns shows page space turned the
  // same way: the text is turned back by the opposite quarter turns.
  FPMatrix turn, turned;
  fpMatrixQuarterTurn(&turn, (4 - rotation % 4) % 4);
  fpMatrixConcat(&turned, textMatrix, &turn);
  return std::fabs(turned.b) <= 0.0001f && std::fabs(turned.c) <= 0.0001f && turned.a > 0 && turned.d > 0;
}

int renderPassesOver(const RendStruct* context, const VisObj* node) {
  return fpVisIsExcluded(node) || (context->passOver && context->passOver->count(node)) ? 1 : 0;
}

int renderDisplayList(RendStruct* context, Render* walker, const RenderOps* operations, VisObj* textNode,
                      FPFont* font, int outline) {
  if (!outline && trvProgressCheckCancel(context->progress)) {
    context->cancelled = 1;
    return 0;
  }
  context->shadedRun = nullptr;  // the list may have changed since the last walk
  for (VisObj* node = walker->list; node; node = node->next) {
    context->currentNode = node;
    if (renderPassesOver(context, node) || fpVisIsHidden(node)) continue;
    if (int rc = drawNode(context, operations, &node, textNode, font)) return rc;
    if (!outline && renderProgressStep(context)) {
      if (node->kind == kVisGSave) operations->restoreState(context);
      return 0;
    }
    context->previousNode = node;
  }
  return 0;
}

int renderBand(RendStruct* context, Render* walker) {
  fpPageMakeCurrent(walker->page);
  context->clipMapShared = 0;
  if (int rc = walker->ops.beginBand(context, &walker->mediaBox, &walker->cropBox)) return rc;
  context->listHead = walker->list;
  context->walker = walker;
  if (int rc = renderPreparePaths(context, walker)) return rc;
  renderGroupBeginPage(context, walker->list);
  if (context->bandNumber == 1) renderProgressStart(context);
  if (!context->cancelled) {
    if (int rc = renderDisplayList(context, walker, &walker->ops, nullptr, nullptr, context->glyphOutlineMode))
      return rc;
  }
  return walker->ops.endBand(context);
}
