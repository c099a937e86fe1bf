#pragma once
// Another font of the same family for a character a font cannot show.
#include "fonts/font/font_record.h"

// A font for `unicode` that `font` cannot show (fpFontEditAddChar): first a
// font of the document's font list of the same family (fpFontFamilyKey)
// that shows it without a change of code; else a font of the document of
// the same family, weight and slant (fpNamedFontWish: the page's own bold
// or italic face, whatever the form of its name) that shows it so; else
// an installed font of the
// family (the installed fonts are listed on this first need; the font is
// then embedded in the document and subset on save); else a font of the
// document's list of the family that shows it with a change of code; else
// the installed font fontconfig prefers for the family, weight and slant
// among those that have the character (what stands in for the family, or
// the fallback); else the document's edit font when it can show it. Null
// when none can. Owned by the document.
FPFont* fpFontFindForChar(FPDoc* doc, FPFont* font, int unicode);
