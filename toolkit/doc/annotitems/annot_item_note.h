#pragma once
// Note items and their icons. An icon is a display list (from a note's
// appearance or an icon file, doc/annots/annot_icon.h) and, for the view, a
// bitmap that the renderer draws from it: the rendering library joins its
// memory-bitmap renderer here, and until one has joined icons have no
// bitmap (the lists, sizes and everything written are the same).
#include <cstdint>

#include "doc/annotitems/annot_item.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// Draws `list` of `page` into a new memory bitmap of the size of `area` (page
// units, one pixel each), freed by the caller with free; `colour` is the
// caller's and not read. Null with the error set on failure.
typedef void* (*AnnotIconRenderer)(FPPage* page, VisObj* list, const FPColour* colour, const FPRect* area);

// Joins the renderer of icon bitmaps (null takes it out).
void trvAnnotJoinRenderer(AnnotIconRenderer renderer);

// A bitmap (freed by the caller with free) of `list` drawn at `width` by
// `height` pixels. Null for a null page or list, with error 26 when no
// renderer has joined, or with the renderer's error.
void* trvAnnotRenderIcon(FPPage* page, VisObj* list, int32_t width, int32_t height);

// A new note item on page `pageIndex` of `doc`: yellow, its icon name the
// icon file's name without folder and from its first "." on, its normal and
// down icons loaded from the two icon files (fpAnnotLoadIcon: their lists
// stay with the document) and drawn into bitmaps of their size when a
// renderer has joined. Null with error 19 for a page outside the document,
// the icon's error, or 4.
AnnotItem* trvAnnotNewNote(FPDoc* doc, int32_t pageIndex, const char* iconFile, const char* downIconFile);

// Gives a note item of page `pageIndex` the icons of `iconFile` and
// `downIconFile` (none: no down icon), drawn in the note's colour, and the
// icon's name (as trvAnnotNewNote names it); the old icons go and the next
// write puts the new ones and the name into the annotation. 0, or the
// load's error with the item unchanged.
int trvAnnotChangeIcons(FPDoc* doc, int32_t pageIndex, AnnotItem* item, const char* iconFile,
                        const char* downIconFile);

// The note's colour becomes (red, green, blue): its icons, drawn in the
// colour it had, are drawn in the new one (their bitmaps again on `page`,
// when given); the next write puts the appearances and /C into the
// annotation.
void trvAnnotRecolourNote(FPPage* page, AnnotItem* item, float red, float green, float blue);

// Makes `list` (owned by the caller, recoloured from yellow to the item's
// colour when that is not yellow) the item's normal icon, or its down icon
// with `down`, at `width` by `height`. The icon's new bitmap, or null
// without a renderer.
void* trvAnnotSetIcon(FPPage* page, AnnotItem* item, VisObj* list, int32_t height, int32_t width, int down);

// Gives the item new icons of one size with their bitmaps (which the item
// then owns) and icon name, the old ones freed; the appearance is written
// again on the next write. Nothing happens unless both bitmaps are given.
void trvAnnotSetIcons(AnnotItem* item, VisObj* normalList, VisObj* downList, int32_t height, int32_t width,
                      void* normalBitmap, void* downBitmap, const char* iconName);
