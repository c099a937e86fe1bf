#pragma once
// The installed font that fontconfig matches for a font name: what draws a
// TrueType font a document leaves out when no font of ours carries its name.

// The file of the font fontconfig's own matching (its aliases and default
// families) chooses for `name`, a PDF BaseFont: a subset tag ("ABCDEF+") is
// dropped, the part before a comma is the family, and "Bold" or "Italic"
// ("Oblique") in the name ask for that style. Null when the chosen font is
// not of TrueType format (our TrueType reader takes no CFF outlines), for an
// empty name, or when fontconfig fails. Asked once per name for the process;
// the text stays valid while it runs.
const char* fpInstalledFontForName(const char* name);
