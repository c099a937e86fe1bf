#pragma once
// The fallback font's glyphs as path nodes: a glyph's procedure parsed as
// content beside the page's own list, as Type 3 glyphs are (text_type3.h).
#include "fonts/outline/glyph_outline.h"
#include "doc/page/page_record.h"

// The path node that draws `code` (the missing-glyph shape for a code the
// file lacks), parsed in glyph space from the glyph's procedure on the
// outline's page. The node is taken from the outline's chain, which the parse
// rewinds first: it lives until the chain's next rewind or its freeing by the
// outline's owner. Null without error for code 32 and for a procedure that
// draws nothing; null with error 15 "Unifont not loaded", 14 "Expected path
// from unifont glyph" when the first node is no path, the glyph record's
// error (fpUniFontGlyphProcedure), or the parse's (36 on an unparsed page,
// or the error of an operator the procedure cannot run).
VisObj* fpFontUniFontGlyph(GlyphOutline* outline, int code);
