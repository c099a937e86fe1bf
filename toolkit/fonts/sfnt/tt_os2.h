#pragma once
// The embedding licence of a TrueType program: the fsType bits of its OS/2
// table, which the font's maker sets to allow or forbid embedding the
// program into documents.
#include "fonts/font/raw_font.h"

// 0 when the program may be embedded into a document that is then edited:
// it has no OS/2 table, or its fsType allows installable, editable or
// preview-and-print embedding of the outlines. Error 40 "Font '%s' may not
// be embedded (OS/2 fsType 0x%04X)" when fsType says restricted licence
// embedding or bitmap embedding only; 36 for an OS/2 table too short to
// hold fsType.
int ttCheckEmbedding(const TTTables* tt, const char* name);
