/*
 * Swaps each text node in a page's list that has glyphs for one node per placed glyph, and keeps a
 * record that leads from a source node and entry number to its piece. The nodes are gathered
 * first, then replaced one by one, and the records are sorted by node address at the end, which
 * the lookup's binary search depends on. Source nodes leave the list, but their addresses remain
 * the lookup keys.
 */
#include "edit/text/page_explode.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/text/text_runs.h"

struct TLPageExplosion {
  struct Source {
    const VisObj* node;
    std::vector<VisObj*> glyphs;  // by entry; null for an entry without a place
  };
  std::vector<Source> sources;    // in the order of the nodes' addresses
  int32_t pieces = 0;
};

namespace {

bool explodable(const VisObj* node) {
  const VisText* text = fpVisText(node);
  return node->kind == kVisText && text->glyphs && text->glyphs->count > 0;
}

bool hasPlacedGlyph(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  for (int32_t i = 0; i < glyphs->count; ++i)
    if (!fpTextBBoxIsUnset(&glyphs->entries[i])) return true;
  return false;
}

int explodeNode(FPPage* page, VisObj* node, TLPageExplosion* out) {
  int32_t count = 0;
  VisObj** pieces = fpTextExplode(page->chain, node, &count);
  // Null means either that no glyph has a place or that memory ran out; in the first case the node
  // stays in the list and gets no record.
  if (!pieces) return hasPlacedGlyph(node) ? kErrOutOfMemory : 0;
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  TLPageExplosion::Source source{node, std::vector<VisObj*>(static_cast<std::size_t>(glyphs->count), nullptr)};
  VisObj* at = node;
  // `made` counts placed entries only: with entry 1 of three unset, entries 0 and 2 take pieces 0
  // and 1, and entry 1 stays null.
  for (int32_t entry = 0, made = 0; entry < glyphs->count; ++entry) {
    if (fpTextBBoxIsUnset(&glyphs->entries[entry])) continue;
    VisObj* piece = pieces[made++];
    // A glyph after the source's first stands where the source's widths
    // and numbers put it: written again it joins the one before.
    if (made > 1) fpVisText(piece)->kernPlaced = 1;
    at = fpPageInsertVisAfter(page, at, piece);
    source.glyphs[static_cast<std::size_t>(entry)] = piece;
  }
  std::free(pieces);
  // The source anchors the first piece, so it is unlinked only after the pieces are in.
  fpPageUnlinkVis(page, node);
  out->pieces += count;
  out->sources.push_back(std::move(source));
  return 0;
}

}  // namespace

TLPageExplosion* fpTLExplodePage(FPPage* page) {
  auto* out = new (std::nothrow) TLPageExplosion;
  if (!out) return trvSetError(kErrOutOfMemory, "fpTLExplodePage"), nullptr;
  // Gathered beforehand because the pieces are themselves text nodes with a glyph: a walk over the
  // changing list could meet them.
  std::vector<VisObj*> nodes;
  for (VisObj* node = page->listHead.next; node; node = node->next)
    if (explodable(node)) nodes.push_back(node);
  for (VisObj* node : nodes)
    if (explodeNode(page, node, out) != 0) {
      delete out;
      return nullptr;
    }
  std::sort(out->sources.begin(), out->sources.end(),
            [](const TLPageExplosion::Source& a, const TLPageExplosion::Source& b) { return a.node < b.node; });
  if (!nodes.empty()) fpPageSetModified(page);
  return out;
}

VisObj* fpTLExplodedGlyph(const TLPageExplosion* explosion, const VisObj* source, int32_t entry) {
  // The search stops at the first address not below `source`, so a node without a record is told
  // apart by the comparison that follows.
  auto it = std::lower_bound(explosion->sources.begin(), explosion->sources.end(), source,
                             [](const TLPageExplosion::Source& s, const VisObj* node) { return s.node < node; });
  if (it == explosion->sources.end() || it->node != source || entry < 0 ||
      entry >= static_cast<int32_t>(it->glyphs.size()))
    return nullptr;
  return it->glyphs[static_cast<std::size_t>(entry)];
}

int32_t fpTLExplosionPieceCount(const TLPageExplosion* explosion) { return explosion ? explosion->pieces : 0; }

void fpTLExplosionFree(TLPageExplosion* explosion) { delete explosion; }
