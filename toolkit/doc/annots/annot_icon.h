#pragma once
// Note icons and appearances: an icon is the first page of a small PDF
// file drawn into a note's appearance stream (a Form XObject), scaled to a
// 22-unit square when larger than kIconMaxSize units and recoloured from the
// icon's drawing colour to the note's colour.
#include "core/base/chain.h"
#include "core/objects/object.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

constexpr int kIconMaxSize = 32;
constexpr float kIconScaledSize = 22;

// Borrows page 0 of the icon file into `doc` (fpDocBorrowPage) and returns
// the first node of its display list (owned by the borrowed page, which
// `doc` keeps until it closes), with the rounded top and right of its box
// in `*height` and `*width`. Null with the borrow's or the parse's error,
// or with no error for an icon that draws nothing.
VisObj* fpAnnotLoadIcon(FPDoc* doc, const char* path, int* height, int* width);

// Page 0 of an icon document, scaled by 22 / the larger side when its
// drawing is larger than kIconMaxSize: its display list (owned by the page,
// which keeps a reference until `iconDoc` closes), the scaled size and the
// size before scaling. Null with the page's or the parse's error.
VisObj* fpAnnotScaleIcon(FPDoc* iconDoc, int* height, int* width, int* unscaledHeight, int* unscaledWidth);

// Borrows page 0 of the icon file; unless its base name holds a standard
// icon name, the annotation's existing /AP /N (/AP /D for a file whose base
// name holds "Down") takes the page's resources. An icon larger than
// kIconMaxSize (per `height` and `width`) is scaled. The page's display
// list, parsed now; null when the appearance is missing, or with the error.
VisObj* fpAnnotPrepareIcon(FPDoc* doc, const FPObj* annotation, const char* path, int height, int width);

// Writes `list` (recoloured from `oldColour` to `newColour` when they
// differ) as the note's normal appearance, or its down appearance with
// `down`: a note with a standard icon loses /AP instead. Nothing when the
// colours are equal and `force` is 0. The appearance stream (made when
// missing, fpAnnotCreateFormXObject) gets /BBox [0 0 width height]; /C
// takes the new colour, or a new /C is [1 1 0] for the normal appearance
// and [0 0 0] for the down one. 0 or the error.
int fpAnnotSetIconAppearance(FPPage* page, const FPObj* annotation, const FPColour* newColour,
                             const FPColour* oldColour, VisObj* list, int down, int force, int width, int height);

// A new Form XObject stream object (/BBox [0 0 width height], /Type
// /XObject, /Subtype /Form, /Matrix the identity, /Resources a new object
// holding /ProcSet [/PDF]) without data. The stored stream object, or null
// with the error.
FPObj* fpAnnotCreateFormXObject(FPDoc* doc, int width, int height);

// The annotation's normal (or down) appearance stream run into a display
// list in `chain` (fpAnnotParseAppearance); null when there is none or it
// draws nothing.
VisObj* fpAnnotGetAppearance(FPPage* page, const FPObj* annotation, int normal, TRVChain* chain);

// Runs an appearance stream object through the glyph-procedure runner with
// the identity matrix and red as the starting fill colour, into a list in
// `chain`. Null when it draws nothing, or with the run's error.
VisObj* fpAnnotParseAppearance(FPPage* page, const FPObj* stream, TRVChain* chain);
