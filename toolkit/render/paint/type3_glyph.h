#pragma once
// Glyphs of Type 3 fonts: the glyph's procedure parsed into a display list
// of its own and walked by the normal display-list walk, straight into the
// band or into the glyph's slot of the glyph cache.
#include "core/objects/char_string.h"
#include "render/context/rend_struct.h"
#include "render/glyph/glyph_cache.h"
#include "render/glyph/glyph_slot.h"

// Glyph procedures drawn inside glyph procedures beyond this depth fail (a
// font whose glyphs show themselves); the text around them goes on.
constexpr int kType3MaxDepth = 4;

// Draws the glyph of `entry` of the Type 3 font at the context's glyph
// origin in `colour` (device components): with `cached`, from the glyph's
// slot of the current stored font, rendered into it the first time and
// reduced 2 x 2 when the text is smoothed; else, and for a glyph too large
// for a slot, its procedure drawn straight into the band at the
// character's start. Deleted characters
// draw nothing. 0, or the error of the walk of the procedure.
int type3ShowGlyph(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry, int cached,
                   const FPColour* colour);

// Runs the procedure of the entry's glyph (its name in the font's encoding,
// under CharProcs) and walks its display list: into `slot` (the procedure
// in black, in glyph space scaled by the context's oversampling, the
// context redirected into the slot for the walk) or, without a slot,
// straight into the band at the character's start in the text's fill
// colour. A code without procedure, and a glyph nested too deep, draw
// nothing (the slot is marked empty). 0, or the error of the walk.
int type3RenderGlyph(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry, GlyphSlot* slot);

// The display list of the entry's glyph procedure (its name in the font's
// encoding, under CharProcs), its nodes from `chain`: in glyph space scaled
// by the font and text matrices, about the glyph origin (`atOrigin`, in
// black) or at the character's start in the text's fill colour. Null
// without a procedure, for one that draws nothing or fails (the error
// status cleared), and beyond kType3MaxDepth.
VisObj* type3ParseGlyph(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry, TRVChain* chain,
                        bool atOrigin);

// Sizes `slot` to the glyph list's box (in device pixels: each side + 0.5
// truncated + 5, made even; the offsets the box's lower left corner
// rounded half away from zero, the y offset one lower when negative),
// allocates its bitmap ("charMap", and "charMap2" for smoothed text on a
// device of more than one bit) and redirects the context into it with clip
// maps of its own. 0 with nothing redirected for an empty box, and for a
// box beyond kGlyphMaxPixels (or a corner that far out), the slot marked
// too large and nothing allocated; 0, or error 4.
int type3RenderIntoSlot(RendStruct* context, VisObj* list, GlyphSlot* slot, SlotRedirect* redirect);

// The union of the boxes of the list's nodes other than saves and
// restores, a text node's its glyphs' font boxes at their starts (its own
// box takes an em as 1,000 glyph units); false for a list without such
// nodes.
bool displayListBox(const VisObj* list, FPRect* box);
