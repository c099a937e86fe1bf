#pragma once
// The layout page: one page of a layout document, over its FPPage, with the
// page's boxes and rotation transform, owning every analysis result of the
// page (words, zones, dividers, lines, display items, galleys). Geometry of
// the results is in the page's upright space.
#include <cstdint>

#include "analysis/lines/layout_line.h"
#include "core/geometry/geometry_types.h"

struct DItem;
struct DeadZone;
struct Divider;
struct FPObj;
struct FPPage;
struct GalleyInfo;
struct PageTable;
struct PageZone;
struct ZoneIndex;
struct ParaStat;
struct StoryArea;
struct TRVChain;
struct TRVDoc;
struct VisObj;
struct WordRec;

// The lines of the chain being built that line building has summed up, so
// that its questions about the chain cost the same however long it grows.
struct ChainSummary {
  const LayoutLine* head;    // the chain summed up
  const LayoutLine* folded;  // its last line summed up; null: none yet
  int32_t lines;             // lines summed up
  FPRect box;                // their box
  FPRect level;              // their box turned level with their text
  float laterLeft;           // the least level left edge of those after the first
};

// The bytes of the export's fragment buffer of a page.
constexpr int kPageFragsSize = 11600;

struct TRVPage {
  TRVDoc* doc;
  FPPage* pdfPage;  // held; released with the page
  int32_t index;    // from 0
  uint8_t articleFlag;  // the export gathers the page's items for article threads
  uint8_t repeatFlag;   // a pass asked for another iteration
  uint8_t analysed;
  int32_t pictureCounter;
  int32_t zoneCounter;

  // Line building.
  LayoutLine lineHead;       // its next heads the current line chain
  LayoutLine* currentLine;   // the chain's last line, or &lineHead
  ChainSummary chainSummary;
  FPObj* currentMarked;      // the marked content in force
  DItem* currentTable;       // the table item words go to
  DItem* paraInfos;          // newest first
  int32_t lineStarted;
  int32_t paraInfoCount;
  int32_t lineCount;
  int32_t paraBreaks;
  uint8_t initialPending;    // the line just started holds one character
  uint8_t initialPresent;    // initialBox holds a large initial's box
  FPRect initialBox;
  uint8_t holdNextLine;      // the line before was a row left whole: hold the break

  DItem* pictures;
  DItem* tables;
  GalleyInfo* galleys;
  char* frags;  // kPageFragsSize bytes, the export's

  // The direction most of the page's text runs in, in quarter turns as
  // degrees (0, 90, 180 or -90): the page's reading order is found with its
  // items turned so that this text runs level.
  float readingAngle;
  // The column statistics of this analysis: 0 not counted, 1 one column,
  // else the number of columns (columns/column_flow.h).
  uint8_t columnStat;
  // The story passes' stories (analysis/stories/stories.h) and the share of
  // the page they accounted for (100 when the passes did not run).
  StoryArea* stories;
  float confidence;
  // The line-spacing check acted once in this analysis (its iterations too).
  uint8_t spacingChecked;

  FPRect analysisBox;  // the crop box, upright
  FPRect pageBox;      // the media box
  FPRect contentBox;
  QuadSpace* quadSpace;

  PageZone* zones;  // newest first: zone 0 last
  ZoneIndex* zoneIndex;  // owned: the zones' grid, made on demand (analysis/zones/zone_index.h)
  PageZone* syntheticZones;
  DeadZone* deadZones;
  Divider* dividers;

  TRVChain* wordChain;
  WordRec* words;
  int32_t wordCount;
  int32_t wordCapacity;
  uint8_t statsCollected;

  DItem* widgets;        // the form-field items, an array of widgetCount
  int32_t widgetCount;
  DItem* currentWidget;  // the item the form-field writer writes

  float progressShare;
  int32_t editCount;  // the FPPage's edit count after the last analysis

  PageTable* tableRecords;  // grids found in table boxes, newest first
  // The export's state while it writes a table.
  DItem* outputTable;
  FPRect outputRowRect;
  DItem* outputGalley;
  FPObj* outputElement;
  // The export's output state of the item being written: the rectangle the
  // position macros report, its paragraph (the first line) and picture,
  // the story and the page's story count, and the page's paragraph styles
  // (a list with its link first, freed with the results).
  FPRect outputRect;
  const LayoutLine* outputPara;
  DItem* outputPicture;
  int32_t outputStory;
  int32_t storyCount;
  ParaStat* paraStats;
  int32_t paraStatCount;
};

// Makes the layout page of `index` and puts it in the document's page map.
// Null with error 4 "TRVPage creation", 4 "Page quadspace allocation", the
// GalleyInfo's error or the FPPage's error.
TRVPage* trvPageCreate(TRVDoc* doc, int32_t index);

// Clears its page map entry and Stat Map byte, discards every result and
// releases the FPPage. Null is ignored.
void trvPageFree(TRVPage* page);

// The analysis box and the page box as TRVRect; either may be null.
void trvPageGetBoxes(TRVPage* page, TRVRect* analysisBox, TRVRect* pageBox);
// Replaces both boxes; returns the page box (null for a null page).
const FPRect* trvPageSetBoxes(TRVPage* page, const FPRect* analysisBox, const FPRect* pageBox);
void trvPageSetCropBox(TRVPage* page, const FPRect* rect);
// Takes the FPPage's crop box again as the analysis box.
void trvPageUpdateCrop(TRVPage* page);

QuadSpace* trvPageGetQuadSpace(TRVPage* page);
int trvPageGetRotation(TRVPage* page);
// Maps `rect` in place from page space to upright space.
void trvPageMapRect(TRVPage* page, TRVRect* rect);
// Sets the FPPage's rotation (code 0 to 3), recomputes the boxes and
// transform and discards the results. 0 or the PDF layer's error.
int trvPageSetRotation(TRVPage* page, int code);

// 1 when the FPPage was edited since the last analysis.
int trvPageIsStale(TRVPage* page);
// Discards the results of a stale page, then analyses it: 0 or the error.
int trvPageRefresh(TRVPage* page);
void trvPageClearAnalysis(TRVPage* page);
// The analysed flag, cleared first when the FPPage's list is not parsed.
int trvPageIsAnalysed(TRVPage* page);
void trvPageSetProgressSpan(TRVPage* page, float share);

// The bounding box of a display node's quad.
void trvQuadToTRVRect(const VisObj* node, TRVRect* rect);

// Frees a singly linked list of heap records whose first field is `next`.
void trvFreeList(void* head);
