#pragma once
// The scope a macro needs: an active layout document, and a page of it.

struct TRVPage;

// 0 with an active document; else error 25 "<name> macro out of scope, no
// active document".
int macroNeedsDocument(const char* name);
// As above, and in document scope (or for a page not made) error 25
// "<name> macro out of scope, no active page".
int macroNeedsPage(const char* name);

// The layout page in scope, or null.
TRVPage* macroCurrentPage();

// `text` expanded inside another expansion in the active document's scope
// (current page -1) with the active style, the enclosing scope kept: a new
// text (the caller's), or null with the error set.
char16_t* expandInDocumentScope(const char16_t* text);
