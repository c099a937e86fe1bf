#pragma once
// The document's font list. Font records belong to the fonts library; its
// engine part frees what they own when a document record is freed.
#include <cstddef>

struct FPDict;
struct FPDoc;
struct FPFont;

// Puts `font` at the head of the document's font list.
void fpDocAddFont(FPDoc* doc, FPFont* font);

// The slot of the document's font memo for a font dictionary.
std::size_t fpFontMemoSlot(const FPDict* dict);
// Empties the font memo: the list changed.
void fpDocForgetFontMemo(FPDoc* doc);

// Frees what the fonts of the list starting at `fonts` own (programs,
// faces, substitute paths, CMaps), the document's shelf of shared CMaps and
// its font matching state: its built-in fonts index, its font list, its
// fallback system font, and what the installed-font list holds for it. The
// records themselves live in the document's main chain. Called when the
// document is freed.
void fpDocFreeFonts(FPDoc* doc, FPFont* fonts);
