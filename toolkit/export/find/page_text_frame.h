#pragma once
// New text frames on a layout page, for the text tool.
struct FPFont;
struct FPRect;
struct TLine;
struct TRVPage;

// A new empty text frame over `rect` (the layout page's upright space) in
// `font` at `size` on the layout page's page (fpTLNewTextFrame); its first
// line, or null (error 24 for a missing page, rectangle or font, else the
// frame's error).
TLine* trvPageNewTextFrame(TRVPage* layoutPage, const FPRect* rect, FPFont* font, float size);
