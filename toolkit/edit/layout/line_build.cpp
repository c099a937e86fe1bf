/*
 * Makes lines, either from text nodes of a page or empty after an existing line. fpTLLineFromNodes
 * takes nodes in reading order, with null for a gap between words, and brings each to one glyph
 * per node, changing the page's display list and the line's array together. Box, spacing, rise and
 * colours are then worked out, and origin, baseline and size last. Line records come from the
 * document's layout chain, new nodes from the page's chain.
 */
#include <cstdlib>
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/char_string_alloc.h"
#include "core/geometry/rect.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_list.h"
#include "doc/model/document_access.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/select/select_record.h"
#include "edit/text/text_runs.h"
#include "edit/undo/undo.h"
#include "fonts/font/font_record.h"

// Made at first use and kept in the document, so its lines share one chain. Null when it can't be
// made.
TRVChain* fpTLChain(FPDoc* doc) {
  if (!doc->layoutChain) doc->layoutChain = trvChainCreate(64 * 1024);
  return doc->layoutChain;
}

TLine* fpTLLineCreate(FPPage* page) {
  TRVChain* chain = fpTLChain(page->doc);
  auto* line = chain ? static_cast<TLine*>(trvChainAllocr(chain, sizeof(TLine))) : nullptr;
  if (!line) return nullptr;
  std::memset(line, 0, sizeof(TLine));
  line->page = page;
  return line;
}

// Either side may be null: without b, a becomes the last line; without a, b becomes the first.
TLine* fpTLLinkLines(TLine* a, TLine* b) {
  if (a) a->next = b;
  if (b) b->prev = a;
  return a;
}

namespace {

// A blank made from `last` where the source shows a gap between words: a
// soft space in its font (as wide as the font's space when laid out again),
// starting where its glyph ends and inserted after it. It stands for the
// gap and is never written: the saved page draws and reads as its source.
VisObj* blankAfter(FPPage* page, VisObj* last) {
  VisText* source = fpVisText(last);
  // The copy brings font, size and colours along. Its glyph string is replaced below, so that
  // changing the blank's code leaves the character before it alone.
  auto* blank = static_cast<VisText*>(trvChainAllocCopy(page->chain, last, fpVisNodeSize(kVisText)));
  if (!blank) return nullptr;
  const FPCharEntry& end = source->glyphs->entries[source->glyphs->count - 1];
  FPCharEntry entry = {};
  entry.code = static_cast<uint32_t>(kTLSoftSpace);
  entry.x0 = entry.x1 = end.x1;
  entry.y0 = entry.y1 = end.y1;
  if (!(blank->glyphs = fpCharStringDup(page->chain, &entry, 1))) return nullptr;
  blank->baselineShift = blank->charSpacing = blank->wordSpacing = 0;
  blank->sourceCharSpacing = blank->sourceWordSpacing = 0;
  blank->continuation = nullptr;
  blank->textMatrix.e = end.x1;
  blank->textMatrix.f = end.y1;
  fpPageInsertVisAfter(page, last, &blank->obj);
  // fpTextPlaceGlyphs moves the matrix it is given on to the end of the glyphs, so it gets a copy
  // and the node keeps its start point.
  FPMatrix m = blank->textMatrix;
  fpTextPlaceGlyphs(&blank->obj, &m);
  return &blank->obj;
}

// Puts the node's single-glyph pieces in its place in the display list and
// on the line.
int appendExploded(FPPage* page, TLine* line, VisObj* node) {
  int32_t count = 0;
  VisObj** pieces = fpTextExplode(page->chain, node, &count);
  if (!pieces) return trvGetError();
  VisObj* at = node;
  int rc = tlLineReserve(line, line->count + count);
  for (int32_t i = 0; rc == 0 && i < count; ++i) {
    // Each piece goes in after the one before, which keeps the reading order. The node itself is
    // unlinked only once all its pieces are in, as it marks their place.
    at = fpPageInsertVisAfter(page, at, pieces[i]);
    rc = tlLineInsertNode(line, line->count, pieces[i]);
  }
  std::free(pieces);
  if (rc == 0) fpPageUnlinkVis(page, node);
  return rc;
}

// A gap before the first character adds nothing, as there is no character to copy. Nodes that
// aren't text or have no glyphs stay on the page but not on the line. So "ab", null, "c" gives
// four characters: a, b, a soft space, c.
int appendEntry(FPPage* page, TLine* line, VisObj* node) {
  if (!node) {
    if (line->count == 0) return 0;
    VisObj* blank = blankAfter(page, line->nodes[line->count - 1]);
    return blank ? tlLineInsertNode(line, line->count, blank) : trvGetError();
  }
  if (node->kind != kVisText) return 0;
  VisText* text = fpVisText(node);
  // Cleared before the split, so the pieces start without spacing too.
  text->charSpacing = text->wordSpacing = 0;
  if (!text->glyphs || text->glyphs->count == 0) return 0;
  if (text->glyphs->count == 1) return tlLineInsertNode(line, line->count, node);
  return appendExploded(page, line, node);
}

// Undo is suspended because these steps only prepare a line just read and are no edit of the
// user's. The two calls are a pair: a return between them would leave undo suspended.
void analyseNewLine(TLine* line) {
  FPSelect* select = line->page->doc->select;
  if (select) fpSelectUndoSuspend(select, 1);
  fpTLLineUpdateBox(line);
  fpTLComputeSpacing(line);
  fpTLDetectRise(line);
  fpTLCopyColoursToSpaces(line);
  if (select) fpSelectUndoSuspend(select, 0);
}

}  // namespace

TLine* fpTLLineFromNodes(FPPage* page, VisObj* const* nodes, int32_t count, TRVPage* layoutPage) {
  TLine* line = fpTLLineCreate(page);
  if (!line) return nullptr;
  for (int32_t i = 0; i < count; ++i)
    if (appendEntry(page, line, nodes[i]) != 0) return nullptr;
  line->layoutPage = layoutPage;
  analyseNewLine(line);
  line->dirtyRect = line->extent;
  if (line->count > 0) {
    // The origin is the first character's start in page space; the baseline is the same point's
    // height once turned upright.
    const FPMatrix& m = fpVisText(line->nodes[0])->textMatrix;
    line->originX = m.e;
    line->originY = m.f;
  }
  FPPoint origin = {line->originX, line->originY};
  tlPointToUpright(page, &origin);
  line->baseline = origin.y;
  // The line has no neighbours yet, so its own characters alone decide the size.
  line->size = fpTLLineMaxFontSize(line);
  return line;
}

namespace {

TLine* insertEmptyAfter(TLine* line) {
  TLine* fresh = fpTLLineCreate(line->page);
  if (!fresh) return nullptr;
  fresh->leftLimit = line->leftLimit;
  fresh->rightLimit = line->rightLimit;
  fresh->baseline = line->baseline;
  fresh->galley = line->galley;
  fresh->layoutPage = line->layoutPage;
  fresh->originX = line->originX;
  fresh->originY = line->originY;
  fresh->quad = line->quad;
  fresh->box = line->box;
  // Kept before linking, which overwrites line->next. The links must stand before the paragraph's
  // size is asked for below, as the new line has no paragraph end of its own.
  TLine* after = line->next;
  fpTLLinkLines(line, fresh);
  fpTLLinkLines(fresh, after);
  // The paragraph's own size, so that an empty line stands where its text will.
  const float size = fpTLGetParaReal(fresh, "FontSize");
  // Set before the box is updated, since an empty line's height comes from its size; 10 serves
  // when the paragraph names none.
  fresh->size = size > 0 ? size : 10;
  fpTLLineUpdateBox(fresh);
  fresh->dirtyRect = fresh->extent;
  return fresh;
}

}  // namespace

int fpTLLineInsertAfter(TLine* line) { return insertEmptyAfter(line) ? 0 : trvGetError(); }

// The line must not be null. Any line of the story will do, as the walk goes on to the last one.
int fpTLAppendLine(TLine* line) {
  while (line->next) line = line->next;
  return fpTLLineInsertAfter(line);
}
