#pragma once
// The hint data a glyph run leaves for the renderer: stem edges from the
// stem record, the snapped vertical stem width and the top and bottom
// alignments from the Private dictionary's zones.
#include "fonts/type1/charstring_internal.h"

// Stores the stem edges, the snapped stem width and the alignments of the
// finished run in the outline (from its chain). 0, or error 4.
int glyphHintsStore(CharStringContext* ctx);
