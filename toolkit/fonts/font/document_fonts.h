#pragma once
// The document's font list. Font records belong to the fonts library; its
// engine part frees what they own when a document record is freed.
struct FPDoc;
struct FPFont;

// Puts `font` at the head of the document's font list.
void fpDocAddFont(FPDoc* doc, FPFont* font);

// Frees what the fonts of the list starting at `fonts` own (their CMaps);
// the records themselves live in the document's main chain. A null list
// does nothing.
void fpDocFreeFonts(FPDoc* doc, FPFont* fonts);
