#pragma once
// A page's text turned into single-glyph nodes, each in its source node's
// place in the display list, as editing holds text. Text that clips, and
// the text of forms (written with their forms, not with the page), stays as
// it is.
#include <cstdint>

#include "doc/page/page_record.h"

struct TLPageExplosion;

// Explodes every text node of the page it can (see above) and marks the page
// modified; the record (caller frees with fpTLExplosionFree) says which
// piece stands for which glyph. Null with error 4 (what was exploded stays).
TLPageExplosion* fpTLExplodePage(FPPage* page);

// The piece standing for glyph `entry` of the source node; null when that
// node was not exploded or the glyph carries no place.
VisObj* fpTLExplodedGlyph(const TLPageExplosion* explosion, const VisObj* source, int32_t entry);

// The pieces made, over all nodes.
int32_t fpTLExplosionPieceCount(const TLPageExplosion* explosion);

void fpTLExplosionFree(TLPageExplosion* explosion);
