#pragma once
// Texts of a layout document made through an export style: templates
// expanded in the scope of the document or of one page, and the document's
// bookmarks written as text.
#include <cstdint>

struct DItem;
struct FPDestInfo;
struct FPObj;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;

// `text` expanded with the document active in document scope (current
// page -1), `style` the active style, the scheme pass off, through the
// style's output map: a new text (the caller frees it) and its length in
// units in `*length`. A null template clears the error status and gives
// null; null also on failure (12 "No output map set in style", or the
// expansion's error). The C form takes an 8-bit template.
char16_t* trvDocExpandText(TRVDoc* doc, TRVStyle* style, const char16_t* text, int* length);
char16_t* trvDocExpandTextC(TRVDoc* doc, TRVStyle* style, const char* text, int* length);

// As trvDocExpandText in the scope of the page (the document's current
// page is its index); afterwards the document is back in document scope
// and no document is active.
char16_t* trvPageExpandText(TRVPage* page, TRVStyle* style, const char16_t* text, int* length);
char16_t* trvPageExpandTextC(TRVPage* page, TRVStyle* style, const char* text, int* length);

// `text` expanded in the scope of one picture: the picture current on its
// page (its rectangle the output rectangle), its page the current page,
// the page analysed; afterwards the picture is no longer current and the
// document is in document scope. Null with the analysis's error, 15 "No
// valid text to parse" for a null text (length -1), or the expansion's.
char16_t* trvPictureExpandText(DItem* picture, TRVStyle* style, const char16_t* text, int* length);

// The document's outline written through the style into a new text (the
// caller frees it): each level between the style's bookmark-level texts,
// each entry whose destination is a page of the document between its
// bookmark-entry and link texts, its title through the output map. With
// `synthetic` the synthetic bookmarks the analysis found are written
// instead (export/bookmarks/synthetic_export.h). Null with `*length` 0 on
// failure.
char16_t* trvDocBookmarksToText(TRVDoc* doc, TRVStyle* style, int* length, int synthetic);

// Writes the document's outline through the style to the output sinks:
// each entry whose destination is a page between the bookmark texts, its
// page target made the current link. 0 (also without an outline) or the
// first error.
int trvDocBookmarksWrite(TRVDoc* doc, TRVStyle* style);

// The destination of a bookmark: 0, or the resolver's error, or 15 when it
// leads to no page of the document.
int bookmarkDest(TRVDoc* doc, FPObj* bookmark, FPDestInfo* dest);
