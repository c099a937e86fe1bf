#pragma once
// The fonts of edited pages before a full save.
#include "core/objects/object.h"

// Takes the /EditedPage mark of an earlier intermediate save off every
// loaded page; on the edited pages (modified, or marked) finds the fonts
// their text shows. A standard font drawn with built-in metrics whose
// dictionary has a /Widths array gets a complete one (fpFontCompleteWidths).
// Fonts that editing embedded whole (/OffDisc) are left whole: the subset
// writer that would trim them does not exist yet, and a whole program is
// valid output, only larger. Unloaded pages keep their mark. 0 (also when
// there is nothing to do), or error 4.
int fpDocSubsetFonts(FPDoc* doc);
