#pragma once
// Text nodes as the editing engine works with them: one node per glyph when
// text becomes editable, the split of nodes at the content parser's gap
// markers, and runs: a head node that holds the glyphs of the whole run and
// the fragments chained after it through `continuation`, which keep their
// own glyphs, matrices and quads.
#include <cstdint>

#include "core/objects/char_string.h"
#include "doc/page/page_record.h"

// The code of a gap marker made inert (-3 as 16 bits).
constexpr uint16_t kTextInertGapCode = 0xFFFD;

// Rotation of the node's text matrix in degrees; 0 for null.
double fpTextGetAngle(const VisObj* node);

// Sets or clears the invisible mark when it changes, marking the page
// modified.
void fpTextSetInvisible(FPPage* page, VisObj* node, int on);

// New single-glyph copies of `node` from `chain`, one per placed glyph, each
// placed where that glyph stands: a heap array (tag "fpTextExplode") the
// caller frees, their number in `*count`. Null (count 0) for a node without
// placed glyphs, or with error 4.
VisObj** fpTextExplode(TRVChain* chain, VisObj* node, int32_t* count);

// A new string from `chain` of the entries after `index` (from the entry at
// `index` unless it is a gap marker); `string` keeps its first `index`
// entries. Null with error 4.
FPCharString* fpCharStringSplitAt(int32_t index, TRVChain* chain, FPCharString* string);

// Places a's glyphs from its matrix, then b's from where a's end.
void placeNodePair(VisObj* a, VisObj* b);

// Splits a text node at its first gap marker (a marker at either end made
// inert and split at all the same): the glyphs after it become a new node
// after it in the page's list. 0 (also without a marker) or error 4.
int fpTextSplitAtMarker(FPPage* page, VisObj* node);
// Splits every text node of the page's list at each of its gap markers (a
// marker at either end made inert and split at all the same). 0, or error 4
// (what was split stays split).
int fpPageSplitTextAtMarkers(FPPage* page);

// Whether node p continues the run whose last fragment is q: the same mode,
// paint, font, size and spacings, no space at the seam, and p close enough
// after q along q's own line, whatever the page's turn.
int textCanJoin(const VisObj* q, const VisObj* p);
// The geometric half of textCanJoin: 1 with the gap in `*gap` when p's quad
// lies after q's on its line.
int textJoinGeometry(const VisObj* q, const VisObj* p, float* gap);

// Joins neighbouring text nodes of the page's list into runs. 0 or error 4.
int fpPageJoinTextRuns(FPPage* page);
// Gives the head the glyphs of its whole run and every fragment its offset
// in them; merges the fragments' quads into the head's. 0 or error 4.
int fpTextJoinRun(VisObj* head, FPPage* page);

// Fragments of the run from `node` (1 for a single node); the n-th fragment
// after it (null past the end); each fragment's offset into the joined
// glyphs, at most `max` (the number written); the quad of fragment n.
int32_t fpTextRunLength(const VisObj* node);
VisObj* fpTextRunAdvance(VisObj* node, int32_t n);
int32_t fpTextGetRunCodes(const VisObj* node, int32_t* values, int32_t max);
const FPQuad* fpTextRunQuad(const VisObj* node, int32_t n);

// Splits the first fragment of the run from `head` that has a glyph (of
// more than one) whose midpoint lies in `rect` before that glyph: the glyphs
// from it on become a new fragment (from the page's chain) after it. The
// head keeps the joined glyphs, quad and box of the whole run. A fragment of
// one glyph ends the walk. 0 or error 4.
int fpTextSplitRunAtPoint(FPPage* page, VisObj* head, const FPRect* rect);
// Splits at `rect` and again at its right edge (up to the head's right),
// so that the glyphs inside it form fragments of their own. 0 or error 4.
int fpTextSplitRunAtRect(FPPage* page, VisObj* head, const FPRect* rect);
