#pragma once
// Trimming a Type 1 program to the glyphs a document shows: its encrypted
// part is decrypted, its CharStrings dictionary keeps the named glyphs (and
// .notdef, and the glyphs their accented characters are built from), and
// the part is encrypted again; the clear text, the subroutines and the
// trailer stay as they were.
#include <set>
#include <string>

#include "doc/fonts/installed_outline_font.h"

// The subset of `whole` holding the glyphs named in `keep`, into `subset`.
// False, with `subset` untouched, when the encrypted part is not laid out
// as a Type 1 program's (no CharStrings dictionary, an entry that runs past
// the part, a count that is no number) or when FreeType cannot read the
// subset or find a kept glyph in it.
bool fpType1Subset(const Type1Parts& whole, const std::set<std::string>& keep, Type1Parts* subset);
