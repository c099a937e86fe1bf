#pragma once
// Annotation dictionaries: making them, and the entries the editor reads
// and writes (/Rect, /Border, /C, texts, flags, the note icon /Name and the
// link action /A). Annotations are passed as dictionary objects owned by
// their document; a non-dictionary gives error 35 where an error is given.
#include <cstddef>
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "doc/page/page_record.h"

// The standard note icons, drawn by viewers themselves.
constexpr int kStandardIconCount = 7;
extern const char* const kStandardIconNames[kStandardIconCount];

// /F of notes and their popups: print, no zoom, no rotate.
constexpr int32_t kNoteFlags = 28;

// --- Making -------------------------------------------------------------------

// A new annotation object (/Type /Annot, /C [0 0 0], /H /I, /Rect of `rect`,
// a border of width 1 without dash, /Subtype `subtype`), on no page yet.
// Null with the error.
FPObj* fpAnnotNew(FPDoc* doc, const FPRect* rect, const char* subtype);

// A new Text note over `noteRect` with its Popup over `popupRect` (open or
// not): the popup goes on the page's /Annots, the note not (the caller adds
// it); the page counts a change. The note, or null with the error.
FPObj* fpAnnotCreateTextNote(FPDoc* doc, FPPage* page, const FPRect* noteRect, const FPRect* popupRect, int open);

// --- Entries ------------------------------------------------------------------

// The /Subtype name, or null.
FPName* fpAnnotGetSubtype(const FPObj* annotation);

// The action kind of a link: /S of its /A (null when it has none), or
// "GoTo" for a /Dest. Null with error 35 "Not an annotation" for a /Type
// other than /Annot, 35 "Not a link annotation" for an untyped annotation
// other than a Link (none without /Subtype), 12 "Not a valid annot (no
// dest or action)" with neither.
FPName* fpAnnotGetActionType(const FPObj* annotation);

// The target text of a link's action, as the file holds it (`*length`
// bytes, owned by the document, not terminated): /URI of a URI action; the
// file of a launch or remote go-to action's /F: a string, or a file
// dictionary's /UF, else its /F. Null when there is none.
const uint8_t* fpAnnotGetActionTarget(const FPObj* annotation, uint32_t* length);

// /R, else /Rect, into `rect`; unchanged when neither is there. 0, or error
// 12 "The annotation's /Rect holds a non-number" when one of its four
// elements is no number (that side then reads 0): such an annotation's
// place is unknown, and its readers pass it over. An array of another
// length reads as 0 (the writers give it a new rectangle).
int fpAnnotGetRect(const FPObj* annotation, FPRect* rect);
// Writes into the existing /R, else /Rect array. 0, error 34 "/Rect Missing
// from dictionary" when neither is there, or the array's error.
int fpAnnotSetRect(const FPObj* annotation, const FPRect* rect);
// Puts a new /Rect array. 0 or the error.
int fpAnnotPutRect(FPDoc* doc, const FPObj* annotation, const FPRect* rect);

// The border width (/Border's third element: an integer, a real
// truncated, 1 for anything else) and whether it is dashed (a fourth
// element); width 1, not dashed, without /Border. 0, or error 35.
int fpAnnotGetBorderWidth(const FPObj* annotation, int32_t* width, int* dashed);
// Sets /Border to [0 0 width], with the dash array [3] as a fourth element
// when dashed. 0, error 35 "fpAnnotSetBorderWidth: Not an annot", or the
// put's error.
int fpAnnotSetBorderWidth(const FPObj* annotation, int32_t width, int dashed);

// /C as three components; 0 0 0 without /C. 0, or error 12 "Array too
// short for annot colour".
int fpAnnotGetColour(const FPObj* annotation, float* r, float* g, float* b);
// Writes three reals into /C (made when missing). 0 or the error.
int fpAnnotSetColour(const FPObj* annotation, float r, float g, float b);

// Removes `key`; always 0.
int fpAnnotRemoveKey(const FPObj* annotation, const char* key);
// Puts a boolean under `key`. 0 or the error.
int fpAnnotSetFlag(const FPObj* annotation, int value, const char* key);

// Puts the 8-bit `text` as a string under `key`, or removes the key for a
// null text. 0 or the error.
int fpAnnotSetText(FPDoc* doc, const FPObj* annotation, const char* text, const char* key);
// Puts a 16-bit `text` as a UTF-16 text string under `key` (fpDictPutText:
// an equal text keeps the bytes held), or removes the key for a null text.
int fpAnnotSetTextW(FPDoc* doc, const FPObj* annotation, const char16_t* text, const char* key);

// Copies /Name into `out` (at most size - 1 bytes and a terminator), or
// "Note" when it has none; a null annotation gives the empty text.
void fpAnnotGetIconName(const FPObj* annotation, char* out, std::size_t size);
// Puts /Name (a null name removes it) and removes /NM. 0 or the error.
int fpAnnotSetIconName(FPDoc* doc, const FPObj* annotation, const char* name);

// 1 when /AP is a dictionary or a stream.
int fpAnnotHasAppearance(const FPObj* annotation);
// 1 when /Name is one of the standard icon names exactly.
int fpAnnotHasStandardIcon(const FPObj* annotation);
// 1 when the base name of the icon file `path` (its folders left out)
// holds one of the standard icon names, so a folder's name never counts.
int isStandardIconPath(const char* path);
// 1 when the base name of the icon file holds "Down": the pressed look.
int isDownIconPath(const char* path);

// --- Link actions -------------------------------------------------------------

// A new action object /S `action` put under /A as a reference. Null with
// error 35 "fpAnnotAddAction: Not an annot" or the error.
FPObj* fpAnnotAddAction(const FPObj* annotation, const char* action);

// The setters fill the existing /A: nothing for a null document (0); error
// 35 "fpAnnotAddAction: Not an annot", 34 "/A Missing from dictionary".
// A launch action's /F is only stored: nothing here opens or runs it.
int fpAnnotSetActionURI(FPDoc* doc, const FPObj* annotation, const char* uri);
int fpAnnotSetActionFile(FPDoc* doc, const FPObj* annotation, const char* file);
// /D [page /Fit], [page /XYZ x y zoom] and [page /FitR left bottom right
// top] for page `pageIndex` (from 0); error 19 for a page outside.
int fpAnnotSetDestFit(FPDoc* doc, const FPObj* annotation, int32_t pageIndex);
int fpAnnotSetDestXYZ(FPDoc* doc, const FPObj* annotation, int32_t pageIndex, FPPoint point, float zoom);
int fpAnnotSetDestFitR(FPDoc* doc, const FPObj* annotation, int32_t pageIndex, FPPoint topLeft,
                       FPPoint bottomRight);
