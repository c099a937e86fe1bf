#pragma once
// The steps of the font repairs.
#include "edit/fonts/font_repair.h"

// 1 when the TrueType file at `path` is of the record's family and style
// (its family, letters only and lower case, within the wanted name; bold
// and italic as wanted), filling the record's path, family, kind and found.
int matchSystemFont(FPDoc* doc, FontMatchRecord* record, const char* path);
// Tries every TrueType file of `folder` and its sub-folders (none: the
// files fontconfig lists) until one matches. 0, or error 5 "No fonts in
// '%s'" for a folder that cannot be listed.
int scanFontFolder(FontMatchRecord* record, FPDoc* doc, const char* folder);
// Embeds the record's file in place of the font's program. 0 or the error.
int replaceFontProgram(FontMatchRecord* record, FPDoc* doc, FPFont* font);
// Saves the font's encoding state and gives it the standard encoding of
// its program with widths carried over code by code.
int saveAndStandardiseEncoding(FPDoc* doc, FPFont* font);
