#pragma once
// Whether a font can show a typed character, asked without leaving an
// error behind.

struct FPFont;

// 1 when `font` (not null) can show `unicode` (fpFontEditAddChar).
bool tlFontShows(FPFont* font, int unicode);
