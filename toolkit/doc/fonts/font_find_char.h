#pragma once
// Another font of the same family for a character a font cannot show.
#include "fonts/font/font_record.h"

// A font of `font`'s family (the same fpFontFamilyKey) that can show
// `unicode` (fpFontEditAddChar): first a font of the document's font list
// that shows it without a change of code; else an installed font of the
// family, when the installed-font list is built already (it is not built
// here; the font is then embedded in the document); else a font of the
// document's list that shows it with a change of code; else the document's
// edit font when it can show it. Null when none can. Owned by the document.
FPFont* fpFontFindForChar(FPDoc* doc, FPFont* font, int unicode);
