#pragma once
// The installed TrueType font fontconfig names for a font family: what draws
// a CID-keyed font that a document leaves out when its character collection
// has no language of its own, and a TrueType font none of our fonts names.

// The file of the installed TrueType-format font (the first face of its
// file) that comes first in fontconfig's order of preference for `family`
// in bold, italic and monospaced (fontconfig's mono spacing, which an
// installed family of the name outweighs) as asked: the named family when
// it is installed, else the family fontconfig's configuration puts in its
// place, else its default font. Null for an empty family, when nothing fits or fontconfig fails.
// Asked once per family and wish for the process; the text stays valid
// while it runs.
const char* fpInstalledFontForFamily(const char* family, int bold, int italic, int monospaced);

// The same for a character the font must show: the file of the first font
// in that order whose character set holds `unicode` (the family's own
// when it has the character, else what fontconfig puts in its place, else
// whatever installed font comes next that has it). Asked once per family,
// wish and character for the process.
const char* fpInstalledFontForChar(const char* family, int bold, int italic, int monospaced, int unicode);
