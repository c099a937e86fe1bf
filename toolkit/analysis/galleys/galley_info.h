#pragma once
// The galleys of a layout page: blocks of running text of up to 99
// paragraphs, built while lines are assembled, kept in creation order, with
// the list of chain heads ("Sorted Galleys").
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/geometry/geometry_types.h"

struct DItem;
struct TRVBuffer;
struct TRVPage;
struct LayoutLine;

// An array of galleys a function made (freed with free).
struct FreeGalleyArray {
  void operator()(DItem** items) const { std::free(items); }
};
using GalleyArray = std::unique_ptr<DItem*, FreeGalleyArray>;

struct GalleyInfo {
  DItem** items;    // the buffer's data: galleys in creation order
  int32_t count;
  DItem** sorted;   // chain heads (owned), rebuilt by identifyGalleyChains
  int32_t sortedCount;
  TRVBuffer* buffer;
};

// A zeroed GalleyInfo with its buffer, stored in the page: 0, or error 4
// "ginfoCreate" (or the buffer's).
int ginfoCreate(TRVPage* page);
// Frees the chain heads and every galley; both counts 0.
void ginfoReset(GalleyInfo* info);
void ginfoFree(GalleyInfo* info);

// Feeds the page's words into lines, paragraphs and galleys.
int buildLines(TRVPage* page, float progressShare);
// Closes the current line chain into a ParaInfo item and a galley.
int flushLineChain(TRVPage* page);
// Cuts the current chain where the input map asks for it.
int fontMapBreaks(TRVPage* page);

// Appends a galley to the list (its index is the caller's): 0, or error 4
// "Failed to add to GalleyInfo" (the galley is freed).
int ginfoAppend(GalleyInfo* info, DItem* galley);

int paraJoinsGalley(TRVPage* page, GalleyInfo* info, DItem* para);
int galleyCreateFromPara(TRVPage* page, GalleyInfo* info, DItem* para);
void galleyAddPara(GalleyInfo* info, DItem* para);

int identifyGalleyChains(TRVPage* page);
void clearGalleyMarks(TRVPage* page);
void assignOrderBoxes(TRVPage* page);
int mergeLoneGalleys(TRVPage* page);
void removeAbsorbedParagraphs(TRVPage* page);

// The dominant font (name and size) of a galley, of its chain, of the lines
// inside a rectangle, of one paragraph: the name (empty when none has
// statistics) into `name` of kLineFontNameSize bytes, the size to `*size`.
void galleyGetMainFont(DItem* galley, char* name, float* size);
void chainMainFont(DItem* galley, char* name, float* size);
void mainFontInRect(TRVPage* page, const FPRect* rect, char* name, float* size);
void paraMainFont(TRVPage* page, LayoutLine* first, char* name, float* size);
void lineGetMainFont(const LayoutLine* line, char* name, float* size);
int sameMainFont(DItem* a, DItem* b);

// The first line of the galley's first paragraph and the last line of its
// last paragraph; null for a galley without paragraphs.
LayoutLine* galleyFirstLine(const DItem* galley);
LayoutLine* galleyLastLine(const DItem* galley);

int galleyLineCount(DItem* galley);
int galleyWordCount(DItem* galley);
int galleyChainWordCount(DItem* galley);
float lineAvgFontSize(const LayoutLine* line);
// Alignment class: 1 centred, 2 justified, 4 ragged left, 1024 ragged right.
int galleyAlignment(DItem* galley);

// Bits of the position code of compareGalleyPositions: where B lies as
// seen from A (beside: 4 or 8 plus 1 higher, plus 2 lower, alone level).
constexpr int kPositionAbove = 1;
constexpr int kPositionBelow = 2;
constexpr int kPositionRight = 4;
constexpr int kPositionLeft = 8;
constexpr int kPositionTouching = 16;

// Position code of B relative to A, the line-overlap code of A and B, and
// whether they share a column (used for the galley order).
int compareGalleyPositions(DItem* a, DItem* b);
int galleyLinesOverlap(DItem* a, DItem* b);
int shareColumn(DItem* a, DItem* b);
// 1 when the text's last non-space character ends a sentence; 1 when its
// first non-space character is a capital A to Z, '"' or 141 to 144.
int lineEndsSentence(const char16_t* text);
int startsCapital(const char16_t* text);

// The page's galleys (of zone `*zone` when given) in galley order, after
// analysing the page: a new array the caller frees, its length in `*count`.
// Null with count 0 and no error when there are none; null with the
// analysis's error, or error 4 "Galley Array".
DItem** trvPageGetGalleys(TRVPage* page, const int* zone, int* count);

// The same for the galleys the export places by reading order: those
// outside table cells and, for each table, the first galley of its cells,
// which stands for the table. Ordering costs the square of the galleys
// ordered: a table's cells, thousands in a table box, are left out.
DItem** trvPageGetPlacedGalleys(TRVPage* page, int* count);

// The quarter turn most of the galleys' words run at (0, 90, 180 or -90),
// and a galley's rectangle turned so that text at that angle runs level.
float pageReadingAngle(TRVPage* page);
FPRect readingRect(const DItem* item);
// A line's box turned likewise by its page's reading angle.
FPRect lineReadingBox(const LayoutLine* line);
