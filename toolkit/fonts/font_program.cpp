/*
 * A single function that returns 1 for whatever font it is given and touches neither argument.
 */
#include "fonts/font_program.h"

int fpFontProgramGlyphs(FPFont*, FPProgramGlyphs*) { return 1; }
