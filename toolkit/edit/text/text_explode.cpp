#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/objects/char_string_alloc.h"
#include "doc/content/text_layout.h"
#include "doc/content/text_node.h"
#include "edit/text/text_runs.h"

namespace {

// A copy of the text node without its glyphs or run, from the chain.
VisText* bareCopy(TRVChain* chain, const VisObj* node) {
  auto* copy = static_cast<VisText*>(trvChainAllocCopy(chain, node, fpVisNodeSize(kVisText)));
  if (!copy) return nullptr;
  copy->obj.next = copy->obj.prev = nullptr;
  copy->continuation = nullptr;
  copy->runOffset = 0;
  return copy;
}

// Places the one-glyph node so that its glyph starts at (x, y): its matrix
// is the source's, moved by whatever placing adds (a baseline shift, a
// vertical origin) taken away again.
void placeAt(VisText* piece, float x, float y) {
  FPCharEntry& entry = piece->glyphs->entries[0];
  piece->textMatrix.e = x;
  piece->textMatrix.f = y;
  FPMatrix m = piece->textMatrix;
  fpTextPlaceGlyphs(&piece->obj, &m);
  piece->textMatrix.e += x - entry.x0;
  piece->textMatrix.f += y - entry.y0;
  m = piece->textMatrix;
  fpTextPlaceGlyphs(&piece->obj, &m);
}

}  // namespace

VisObj** fpTextExplode(TRVChain* chain, VisObj* node, int32_t* count) {
  *count = 0;
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  if (!glyphs || glyphs->count <= 0) return nullptr;
  auto** pieces = static_cast<VisObj**>(trvMalloc(sizeof(VisObj*) * static_cast<std::size_t>(glyphs->count), "fpTextExplode"));
  if (!pieces) return nullptr;
  int32_t made = 0;
  for (int32_t i = 0; i < glyphs->count; ++i) {
    const FPCharEntry& entry = glyphs->entries[i];
    if (fpTextBBoxIsUnset(&entry)) continue;
    trvWorkAdd(1);
    VisText* piece = bareCopy(chain, node);
    if (!piece || !(piece->glyphs = fpCharStringDup(chain, &entry, 1))) {
      std::free(pieces);
      return nullptr;
    }
    placeAt(piece, entry.x0, entry.y0);
    // The glyph keeps its source place to the last bit: placing it again
    // rounds, and a page saved unedited is written as it was read.
    piece->glyphs->entries[0] = entry;
    pieces[made++] = &piece->obj;
  }
  if (made == 0) {
    std::free(pieces);
    return nullptr;
  }
  *count = made;
  return pieces;
}
