#pragma once
// Layout annotation items: the links, private boxes and notes that layout,
// export and the editing tools work with, kept as a singly linked list above
// the page annotations they are read from and written back to
// (doc/annotitems/annot_item_io.h). Rectangles are in the upright (displayed)
// space of their page. Items are heap records (tag "Annot Item") owned by
// their list and freed with it or with trvAnnotFree. A join node (an item
// whose subtype is null) links a list to another one that it does not own:
// the toolkit record's batch-export items are joined behind a layout
// document's own without being copied.
#include <cstddef>
#include <cstdint>

#include "core/base/chain.h"
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "core/text/page_range.h"

struct TRVPage;
struct VisObj;

// The private boxes: regions of pages that export and analysis treat as a
// picture, a table, a crop or a reading order, stored as Link annotations
// whose action is named after the box.
extern const char kAnnotImageBox[];  // "Tarvel Image Box"
extern const char kAnnotTableBox[];  // "Tarvel Table Box"
extern const char kAnnotCropBox[];   // "Tarvel Crop Box"
extern const char kAnnotOrderBox[];  // "Tarvel Order Box"

constexpr std::size_t kAnnotDateSize = 100;      // /M of a note: at most 99 bytes
constexpr std::size_t kAnnotIconNameSize = 256;  // /Name of a note, as long as a name may be

// /End of a box's action that reaches to the last page.
constexpr int32_t kAnnotEndLastPage = 2147483647;

// Fit kinds of a go-to link's destination.
enum AnnotFitKind : int32_t {
  kAnnotFitPage = 0,
  kAnnotFitXYZ = 1,  // position and zoom
  kAnnotFitRect = 2,
};

// A note's icon: its appearance as a display list and as a bitmap for the view.
struct AnnotIcon {
  void* bitmap;     // the renderer's memory bitmap (freed with free); null without one
  int32_t width;    // of the bitmap, in pixels (one per unit)
  int32_t height;
  VisObj* list;     // null when the note has no such appearance
  TRVChain* chain;  // owns `list` when the item parsed it; null when the list lives elsewhere
};

struct AnnotItem {
  FPName* subtype;  // "Link", "Text" or a box name; null marks a join node
  FPName* action;   // links: "GoTo", "GoToR", "URI" or "Launch"; null otherwise
  FPRect rect;      // upright page space; a note's follows its icon's size
  PageRange pages;  // the pages the item applies to
  int32_t flags;    // links and boxes: /Flags of the action; notes: the note's /Flags
  FPObj pdfAnnot;   // the annotation read from or written to; type null until then
  int32_t visible;  // links and boxes: the border is drawn; notes: the popup is open
  char16_t* title;  // a note's /T, /Contents and /Subj (owned); null when absent
  char16_t* contents;
  char16_t* subject;
  char date[kAnnotDateSize];           // a note's /M; empty when absent
  char iconName[kAnnotIconNameSize];   // a note's /Name
  char* target;                        // owned: a web link's address or a launch link's file; null: none
  FPRect popupRect;                    // upright page space
  FPObj* popup;                        // the popup annotation (owned by its document), or null
  AnnotIcon normalIcon;
  AnnotIcon downIcon;
  float colour[3];      // a note's colour, 0 to 1
  float iconColour[3];  // the colour the icon lists are drawn in now
  int32_t iconsSet;     // 1 once icons were assigned: the appearance is then written again
  FPPoint destTopLeft;  // a go-to link's destination
  FPPoint destBottomRight;
  float destZoom;
  int32_t sourcePage;  // the page the link sits on
  int32_t destPage;
  int32_t fitKind;  // AnnotFitKind
  AnnotItem* next;
};

// --- Lists --------------------------------------------------------------------

// A new zero-filled item, or null with error 4 "No room for annots".
AnnotItem* trvAnnotNew();

// A new item over pages first to last (from 0) with those values; visible is
// stored as 1 when positive. Null with error 4.
AnnotItem* trvAnnotNewBox(const FPRect* rect, FPName* subtype, int32_t first, int32_t last, int32_t flags,
                          int32_t visible);

// A new item of `kind` (an action name of a link or a box name) over the
// pages of the range text (pageRangeParse), with the rectangle, flags,
// visibility and PDF annotation (null: none). Null with error 14 "Unknown
// annotation type '<kind>'", the range's error, or 4.
AnnotItem* trvAnnotCreate(const char* kind, const char* range, const TRVRect* rect, int32_t flags, int32_t visible,
                          const FPObj* pdfAnnot);

// Stores the rectangle, flags, visibility (1 when positive) and a copy of
// the range; a link action as `kind` sets the action and the subtype "Link",
// any other kind only the subtype. 0, or error 24 for a null item, rectangle,
// kind or range.
int trvAnnotSetFields(const FPRect* rect, const char* kind, AnnotItem* item, const PageRange* range, int32_t flags,
                      int32_t visible);

// Replaces each field given (a null argument keeps the field): the range
// from its text, the rectangle, the flags, the visibility. 0, error 15 "not a
// valid annot fit for alteration." for a null item or a join node, or the
// range's error (nothing changed).
int trvAnnotAlter(AnnotItem* item, const char* range, const TRVRect* rect, const int32_t* flags,
                  const int32_t* visible);

// The item in front of the list: the new head (the list when the item is null).
AnnotItem* trvAnnotPrepend(AnnotItem* list, AnnotItem* item);

// Appends a join node to `other` behind the last item of `list` (`list` may
// be empty: the join node is then the head); with a null `other`, the list
// (error status cleared). The head, or the list unchanged with error 4
// "trvAnnotJoinLists", or error 24 when `list` has a join already or `other`
// leads back into it (a walk would never end, or two owners would free it).
AnnotItem* trvAnnotJoinLists(AnnotItem* list, AnnotItem* other);

// The item after `item`, join nodes stepped over into the joined lists; null
// at the end.
AnnotItem* trvAnnotNext(const AnnotItem* item);

// The first item from `list` on (join nodes followed) whose pages hold page
// `page` of a document of `pageCount` pages and whose subtype is `subtype`
// (any when null); its rectangle and flags go to `rect` and `flags` when
// they are not null. Null when none.
AnnotItem* trvAnnotFind(AnnotItem* list, const char* subtype, int32_t page, int32_t pageCount, TRVRect* rect,
                        int32_t* flags);

// 1 when the item's pages hold page `page` of a document of `pageCount` pages.
int trvAnnotOnPage(int32_t page, int32_t pageCount, const AnnotItem* item);

// Frees the items up to and including the first join node; returns what
// follows that join node (the joined list, not freed), or null.
AnnotItem* trvAnnotFreeList(AnnotItem* list);

// Frees the item; returns its next.
AnnotItem* trvAnnotFreeFirst(AnnotItem* item);

// Unlinks the item when it is one of the list's own (before its first join
// node) and frees it in any case: it must not be an item of another list.
// The new head.
AnnotItem* trvAnnotRemove(AnnotItem* list, AnnotItem* item);

// Frees the item's texts, its icons' bitmaps and chains, and the item. Null
// is ignored.
void trvAnnotFree(AnnotItem* item);

// --- Kinds --------------------------------------------------------------------

// 1 for the names this layer reads and writes: "GoTo", "GoToR", "URI",
// "Launch" and the four box names; else 0.
int trvAnnotIsHandledKind(const FPName* name);

// --- Accessors ----------------------------------------------------------------
// A null item gives zeros, nulls and empty texts; outs may be null.

void trvAnnotGetInfo(const AnnotItem* item, FPName** subtype, TRVRect* rect, const PageRange** range,
                     int32_t* flags, int32_t* visible);
// The stored annotation object, or null for a null item.
FPObj* trvAnnotGetPDFAnnot(AnnotItem* item);
// A null annotation clears it.
void trvAnnotSetPDFAnnot(AnnotItem* item, const FPObj* annotation);
// The rectangle field, or null.
const FPRect* trvAnnotGetRect(const AnnotItem* item);
// A go-to link's destination fit kind (AnnotFitKind); kAnnotFitPage for null.
int32_t trvAnnotGetDestFitKind(const AnnotItem* item);
// The action's text, or null.
const char* trvAnnotGetActionName(const AnnotItem* item);
// 1 when the action of the item's PDF annotation is "GoTo", "URI" or "Launch".
int trvAnnotIsNavLink(const AnnotItem* item);
int trvAnnotHasPopup(const AnnotItem* item);

// A note's texts (owned by the item), visibility, popup rectangle and icons.
void trvAnnotGetNoteInfo(const AnnotItem* item, FPPoint* topLeft, const char16_t** title, const char16_t** subject,
                         const char16_t** contents, const char** date, int32_t* visible, FPRect* popupRect,
                         const AnnotIcon** normalIcon, const AnnotIcon** downIcon);
// Replaces the rectangle, the popup rectangle (only when the note has a
// popup or is not written yet, its popup then made from it), the visibility, the three texts (copies; null: none) and the date
// (only when the new one is not empty; cut to 99 bytes). 0, or error 4 with
// the item unchanged; error 24 for a null item.
int trvAnnotSetNoteInfo(AnnotItem* item, const FPRect* rect, const FPRect* popupRect, int32_t visible,
                        const char16_t* title, const char16_t* contents, const char16_t* subject, const char* date);

void trvAnnotGetColour(const AnnotItem* item, float* red, float* green, float* blue);
void trvAnnotSetColour(AnnotItem* item, float red, float green, float blue);
void trvAnnotGetIconColour(const AnnotItem* item, float* red, float* green, float* blue);
const AnnotIcon* trvAnnotGetNormalIcon(const AnnotItem* item);
const AnnotIcon* trvAnnotGetDownIcon(const AnnotItem* item);
// The icon's bitmap (null without one) with its size.
void* trvAnnotGetIconBitmap(const AnnotIcon* icon, int32_t* width, int32_t* height);
const char* trvAnnotGetIconName(const AnnotItem* item);

// The rectangle's top becomes its bottom + height and its right its left + width.
void trvAnnotSetSize(AnnotItem* item, float height, float width);
// A copy of `text` (null: none) as the link target. 0, or error 4 with the
// old target kept.
int trvAnnotSetTarget(AnnotItem* item, const char* text);
// A go-to link's source and destination pages and fit kind; with the
// destination's corners from `rect`; with its top-left point and zoom.
void trvAnnotSetDestFit(AnnotItem* item, int32_t sourcePage, int32_t destPage, int32_t fitKind);
void trvAnnotSetDestRect(AnnotItem* item, int32_t sourcePage, int32_t destPage, const FPRect* rect);
void trvAnnotSetDestXYZ(int32_t sourcePage, int32_t destPage, AnnotItem* item, FPPoint point, float zoom,
                          int32_t fitKind);

// --- What export gathered on a layout page --------------------------------------

// The link target (owned by the item; "" for none). When it is empty and the
// item is a web or launch link, the target of the hyperlink destination that
// export gathered on the layout page over the item's rectangle is copied in
// first (a null page looks nowhere). Null with error 26 when the export
// library has not joined, or 4.
const char* trvAnnotGetTarget(TRVPage* page, AnnotItem* item);

// For a go-to link, the destination page of the hyperlink destination over
// its rectangle on the layout page; 0 otherwise, and 0 with error 26 when
// the export library has not joined.
int32_t trvAnnotGetDestPage(TRVPage* page, const AnnotItem* item);
