#pragma once
// The layout document: the toolkit's handle on an open PDF document for
// everything above the PDF layer. It wraps one FPDoc, holds one layout page
// per page (made on first use) and keeps the document-wide results of the
// analysis: the font statistics and their tables, the annotation items and
// the options of the flag word (analysis/layout/layout_flags.h).
#include <cstdint>

#include "analysis/layout/layout_flags.h"

struct AnnotItem;
struct FPDoc;
struct FontStat;
struct HyperDest;
struct LinkSource;
struct SyntheticBookmark;
struct TRVBuffer;
struct TRVChain;
struct TRVPage;

constexpr int kFontStatCapacity = 1000;
constexpr int kFontTableSlots = 1000;  // 999 are used
constexpr int kFontTableNameSize = 256;
constexpr int kSizeTableCapacity = 49;
constexpr int kSizeRatioCapacity = 49;
constexpr int kColourTableSlots = 256;  // 255 are used
constexpr float kDefaultSpacingRatio = 4.0f;

struct FontTableEntry {
  char name[kFontTableNameSize];
  int32_t family;  // FontFamilyClass
};

struct SizeTableEntry {
  float size;
  float ratios[kSizeRatioCapacity];
  int32_t counts[kSizeRatioCapacity];
  int32_t ratioCount;
  float chosen;
};

// The export's link state: what the link macros write while a link, a
// bookmark or an anchor is being written.
struct ExportLinkState {
  const char16_t* bookmarkTitle;  // while a bookmark is written; null otherwise
  int32_t targetPage;   // of the current link, from 0
  int32_t targetId;     // its page target's id
  const char* text;     // its web address or file (not owned); null: none
  int32_t destPage;     // of the anchor last chosen
  int32_t destId;       // -1: no anchor pending
  int32_t firstPage;    // the pages exported: links into others are not
  int32_t lastPage;     // written as links; lastPage -1: every page
};

struct TRVDoc {
  FPDoc* pdf;
  char* fileName;   // owned; a path of any length
  uint8_t ownsPdf;  // freeing the layout document closes the FPDoc
  TRVPage** pages;  // one per page, null until made
  uint8_t* statMap; // 1 once a page's statistics pass ran
  // The pages whose statistics pass ran or that were given words or
  // analysis results since the statistics were last cleared, each once
  // (heldMap): the clear visits these, not every page of a long document.
  int32_t* heldPages;
  uint8_t* heldMap;
  int32_t heldPageCount;
  uint8_t* usageMap;
  int32_t pageCount;
  FontStat* fontStats[kFontStatCapacity];  // in the chain
  int32_t fontStatCount;
  uint8_t statsChanged;  // since the last sort
  int64_t wordTotal;
  FontTableEntry fontTable[kFontTableSlots];
  int32_t fontTableCount;
  SizeTableEntry sizeTable[kSizeTableCapacity];
  int32_t sizeCount;
  uint32_t colours[kColourTableSlots];
  int32_t colourCount;
  float bodySize;
  float largestHeadingSize;
  float smallestSize;
  int32_t bodyStat;
  TRVBuffer* markupFonts;  // MarkupFont triples
  int32_t markupFontCount;
  int32_t textOutputWord;  // the export's
  int32_t currentPage;     // -1: document scope
  uint32_t flags;
  float defaultRatio;
  int32_t currentThread;   // the export's article thread; -1
  LinkSource** hyperSrc;   // one list per page, filled by the export
  HyperDest** hyperDest;   // the export's page targets, one list per page
  uint8_t linksGathered;   // 1 once the export gathered every page's links
  uint8_t* linksRead;      // 1 for each page whose links were gathered whole
  ExportLinkState link;
  TRVChain* chain;         // FontStat records
  // Read at the first trvDocAnnotItems, joined with the toolkit record's
  // items as they stood when the layout document was made.
  AnnotItem* annotItems;
  AnnotItem* recordItems;
  uint8_t annotItemsLoaded;
  int32_t forcedRotation;  // -1, or a rotation code 1 to 3 for every page
  float confidence;
  uint8_t zoneOptions;     // kZoneOption bits; 1
  int32_t pictureSerial;   // the next picture's document serial
  // Bytes of the pages the statistics pass kept for their analysis.
  uint64_t keptPageBytes;
  // The headings found while the synthetic-bookmarks option is set.
  SyntheticBookmark* bookmarks;
  SyntheticBookmark* lastBookmark;
};

// A new layout document: over the PDF file at `path` (UTF-8, any length;
// owned), else over `pdf` (not owned), else over a new empty document
// (owned) named by the application's document folder. `flags` 0 gives the
// default. Null with error 27 "Toolkit not ready" before the toolkit record
// is started, the open's error (29 when a password is needed), 4 "Not
// enough Memory" or 4 "Document creation". The document's annotation items
// are read when first asked for (trvDocAnnotItems), never here: a view that
// only shows pages reads none.
TRVDoc* trvDocCreate(const char* path, uint32_t flags, FPDoc* pdf);

// Reads the layout document's box items (the table, order, crop and image
// boxes its analysis looks up; links and notes, which it never looks up,
// are left in the PDF) and joins the toolkit record's behind them, once:
// 0, or the read's error at the first call (later calls give 0, the
// document without items). The read makes and frees layout pages of its
// own (the image boxes of a full-page render zone), so it runs before the
// first page is made (trvPageCreate calls it).
int trvDocLoadAnnotItems(TRVDoc* doc);

// The items read by trvDocLoadAnnotItems (called first); null when there
// are none.
AnnotItem* trvDocAnnotItems(TRVDoc* doc);

// Frees every layout page, the tables and items, and closes the FPDoc when
// owned. 0; null is ignored.
int trvDocFree(TRVDoc* doc);
// trvDocFree keeping the FPDoc open.
int trvDocRelease(TRVDoc* doc);
void trvDocOwnFPDoc(TRVDoc* doc);

// Frees every layout page, then has the PDF layer settle its loaded pages.
int trvDocFreePages(TRVDoc* doc);

// Notes page `index` among those holding statistics, words or results.
void trvDocNotePageHeld(TRVDoc* doc, int32_t index);
// Sets page `index`'s statistics-pass mark and notes the page as held.
void trvDocMarkPageStats(TRVDoc* doc, int32_t index);

// Layout page `index`, made on first use and made the FPDoc's current page.
// Null with error 19 "Invalid page number - <index>" or the creation's error.
TRVPage* trvDocGetPage(TRVDoc* doc, int32_t index);
int trvDocHasPage(TRVDoc* doc, int32_t index);

int32_t trvDocGetPageCount(TRVDoc* doc);
FPDoc* trvDocGetFPDoc(TRVDoc* doc);
int32_t trvDocGetThreadCount(TRVDoc* doc);
// Copies at most length - 1 bytes of the name, terminated; returns `buffer`.
char* trvDocGetFileName(TRVDoc* doc, char* buffer, int length);
const char* trvDocGetFileNamePtr(TRVDoc* doc);
// Replaces the name with a copy: 0, or 4 (the old name stays).
int trvDocSetFileName(TRVDoc* doc, const char* name);
uint32_t trvDocGetFlags(TRVDoc* doc);
void trvDocSetFlags(TRVDoc* doc, uint32_t flags);
uint32_t trvDocGetDefaultFlags();
void trvDocSetZoneOptions(TRVDoc* doc, uint8_t options);
LinkSource** trvDocGetHyperSrc(TRVDoc* doc);

// The number of "Tarvel Table Box" items on page `page`; -1 with error 24
// "Invalid page number specified" outside 0 to the page count.
int trvDocCountTableBoxes(TRVDoc* doc, int32_t page);

// Walks the whole outline counting the entries whose destination is a page
// of the document into `*count`: 0, or the walk's error (an outline nested
// too deeply, a page map that cannot be made) with `*count` 0.
int trvDocCountBookmarksWalk(TRVDoc* doc, int* count);
// The count of trvDocCountBookmarksWalk; -1 on error.
int trvDocCountBookmarks(TRVDoc* doc);

// Font names compared lower-cased without the words "regular", "italic"
// and "roman": -1, 0 (equal) or 1 like strcmp. The second also leaves out
// "bold" and gives 1 when the names are equal.
int trvFontNameEqual(const char* a, const char* b);
int trvFontNameEqualNoBold(const char* a, const char* b);
