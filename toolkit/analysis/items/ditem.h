#pragma once
// Display items: the units in which page analysis hands its results to the
// export. Items of a page live in the lists of its TRVPage; each is a heap
// record of its kind (zero-filled at creation, freed one by one).
#include <cstdint>

#include "analysis/items/trv_image.h"
#include "core/geometry/geometry_types.h"
#include "doc/page/page_widget.h"

struct FPObj;
struct LayoutLine;
struct TRVPage;
struct TableRow;
struct TRVBuffer;
struct VisObj;

enum DItemKind : uint8_t {
  kItemGalley = 1,
  kItemTable = 2,
  kItemPicture = 3,
  kItemParaInfo = 4,
  kItemWidget = 6,
};

// Bits of DItem::flags.
constexpr uint32_t kItemInTableCell = 0x100000;
constexpr uint32_t kItemNeverChained = 0x800000;

// A role (export entity) of none.
constexpr uint8_t kItemNoRole = 255;

constexpr int kGalleyParaCapacity = 99;   // paragraphs a galley holds
constexpr int kGalleyParaSlots = 100;
constexpr int kGalleyHeadlineSlots = 10;

struct DItem;

struct ParaInfoBody {
  LayoutLine* first;  // the first line of its chain
};

struct GalleyBody {
  int32_t order;       // 0: none; the export orders by it
  int32_t paraCount;   // 1 to kGalleyParaCapacity
  LayoutLine* paras[kGalleyParaSlots];  // first lines of the paragraphs
  DItem* headlines[kGalleyHeadlineSlots];
  int32_t headlineIndex;
  int32_t headlineCount;
  DItem* chainNext;    // the galley its text continues in
  DItem* chainPrev;
  DItem* ownerTable;   // the table item current when it was made
  int32_t index;       // its place in the page's GalleyInfo
  DItem* captionOwner; // the picture it is the caption of; null
};

struct TableBody {
  FPObj* element;   // the structure element of a tagged table
  int32_t rowCount;
  TableRow* rows;
  TableRow* currentRow;
  int32_t currentRowNumber;
  uint8_t border;
  DItem* nextTable;
};

struct WidgetBody {
  int32_t optionIndex;  // the option whose text is being written; -1 none yet
  VisObj* node;         // the widget start node
  FPRect widgetRect;    // the node's box
  PageWidget field;     // the field (widget annotation) dictionary and its options
};

struct DItem {
  uint32_t flags;
  uint8_t kind;       // DItemKind
  uint8_t role;       // export entity index; kItemNoRole
  int32_t placed;     // the mark of the passes that walk items
  void* pictureCell;  // the tagged-table cell of a picture
  FPRect rect;        // upright page space
  int32_t zone;
  uint8_t written;    // output already; cleared before each output pass
  TRVPage* owner;
  DItem* next;
  union {
    ParaInfoBody para;
    GalleyBody galley;
    TableBody table;
    TRVImage picture;
    WidgetBody widget;
  };
};

// A new item of kind 1 to 4 owned by `owner` (role "Photo" for pictures,
// none for ParaInfo items, "Text" for the others); any other kind gives
// null and sets no error. Null with error 4 (tags "Galley", "Table",
// "Picture Info", "ParaInfo DItem").
DItem* dItemCreate(int kind, TRVPage* owner);

// Frees an item (its own record only); null is ignored.
void dItemFree(DItem* item);

// The export role of `name`, kItemNoRole when the toolkit record has none.
uint8_t dItemRoleByName(const char* name);

// A ParaInfo item over the chain from `first`, at the head of the page's
// ParaInfo list: every line of the chain is owned by it, its rectangle is
// the chain's box and its zone the page's zone of that box (zone 0 unless
// the document's zone option kZoneOptionBoxes is set). Null with error 4.
DItem* trvPageAddParaInfo(TRVPage* page, LayoutLine* first);

// The page's form fields as its widget list (an array of kind-6 items,
// one per widget start node, in display-list order), unless it has one.
// 0, or the display list's error, 4 "Page WidgetList", or 19 "widget array
// index out of bounds" (the page then keeps no list).
int trvPageBuildWidgetList(TRVPage* page);
// Frees the page's widget list.
void trvPageFreeWidgetList(TRVPage* page);

// Recomputes the rectangle of every ParaInfo item from its chain.
void paraInfoUpdateRects(TRVPage* page);

// Frees every ParaInfo item with its chain; resets the paragraph-break count.
void trvPageFreeParaInfos(TRVPage* page);

// 1 when `a` mostly lies inside `r`: they intersect in more than 98 percent
// of a's area (an empty `a` never).
int itemMostlyInside(const FPRect* a, const FPRect* r);

// The items of a page inside `rect`, appended to `buffer` as pointers; the
// number added (-1 with the buffer's error 4). Galleys: those mostly inside,
// else the one with the largest share (absorbed lines, galleys of table
// cells and of table zones, and those of the role "Caption" left out);
// tables and pictures not yet written that lie mostly inside.
int trvPageGalleysInRect(TRVBuffer* buffer, TRVPage* page, const FPRect* rect);
int trvPageTablesInRect(TRVBuffer* buffer, TRVPage* page, const FPRect* rect);
int trvPagePicturesInRect(TRVBuffer* buffer, TRVPage* page, const FPRect* rect);
