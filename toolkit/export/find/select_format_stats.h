#pragma once
// Formatting a text selection of a layout document's page: the format is
// applied, and the document's font statistics are dropped (to be gathered
// again by the next analysis) when a character now shows a font and size
// they do not know.
#include <cstdint>

struct FPFont;
struct TLSelect;
struct TRVDoc;

// 0, or the formatting's error.
int trvSelectSetFont(TLSelect* selection, FPFont* font, TRVDoc* doc);
int trvSelectSetFontSize(TLSelect* selection, float size, TRVDoc* doc);
int trvSelectSetScript(TLSelect* selection, int32_t attribute, TRVDoc* doc);
