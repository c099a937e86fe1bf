#pragma once
// Putting a freshly parsed display list into the shape the editor, the
// renderer and the writer expect.
#include "doc/page/page_record.h"

// The tidy pass, in this order: a rectangle clip (W n or W* n) that covers
// the whole CropBox (each side within 0.5) is removed, its group taking its
// own clip parent, unless a shading painted by sh in it would then cover
// another box (the clip's box is not the CropBox, or it has a clip parent,
// or it lies in a form); empty save/restore pairs and doubled saves are
// removed until none is left; a BDC directly closed by its EMC is removed
// with it, and a change span directly followed by another loses its BDC and
// matching EMC; every clipping path is given a save level of its own that
// closes after it, so a clip never outlives the level it was made in. New
// nodes come from the page's chain. A null page is ignored.
void fpPageTidy(FPPage* page);

// Every node whose property dictionary is a direct dictionary with an
// integer /CI takes that value as its change id. 0.
int fpPageSetChangeIds(FPPage* page);

// Removes each rectangle clip (W n or W* n) that clips nothing: every
// visual node and clip after it within its save level lies inside its box
// (0.1 tolerance), and no shading painted by sh in it takes its area from
// it. Clips nested in its level are decided first. A null page is ignored.
void fpPageRemoveRedundantClips(FPPage* page);
