#pragma once
// The export emitter: writes an analysed page, or one zone of it, through
// an export style. It collects the page's display items into a display list,
// puts them in reading order and writes each; galleys it writes itself, word
// by word, raising the style's page, galley and paragraph sections around
// them and adding blank lines for vertical gaps.
#include <cstdint>

struct DItem;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;

// One entry of a display list: the item and, for a galley, its place in the
// analysis' reading order (from 1; 0 for other items).
struct DisplayEntry {
  DItem* item;
  int32_t rank;
};

// Analyses the page when it must, then writes zone `zone` (0: the whole
// page) through `style`, advancing the progress record by `share`. 0 or
// the first error.
int trvPageExportText(TRVPage* page, TRVStyle* style, int zone, float share);

// Writes the items of zone `zone` in reading order, a nested zone where its
// first item falls: 0 (also for a zone without items, which writes nothing,
// not even the page section) or the first error.
int emitZone(TRVPage* page, TRVStyle* style, int zone, float share);

// The items of the zone not yet written (chain heads of the galleys, then
// pictures and tables outside tables): a new array (the caller's) and its
// length; null with count 0 and no error for none, or with error 4 "Failed
// to allocate display list".
DisplayEntry* buildDisplayList(TRVPage* page, int zone, int* count);

// Sorts the list in reading order (unless the document's "No Sorting"
// option is set without "XY Sorting").
void sortDisplayList(TRVPage* page, DisplayEntry* items, int count);

// Comparers of display entries for the toolkit's Shell sort: negative when
// `a` is read first. Items side by side are read from the left; galleys
// numbered by the order boxes, or else by the analysis' reading order,
// follow their numbers.
int readingOrderCompare(const void* a, const void* b);
int storyOrderCompare(const void* a, const void* b);

// Writes one item outside a zone's walk (galleys, tables, pictures): 0, 14
// "Unknown display item", or the writer's error.
int outputDItem(DItem* item, TRVStyle* style, int flag);

// Writes a table once: its TABLE, ROW and CELL sections around the items of
// each cell; `inGroup` leaves out its role's texts. 0 or the first error.
int tableWrite(DItem* table, TRVStyle* style, int inGroup);

// Writes a galley (and its chain) once: 0 or the first error.
int outputGalley(TRVStyle* style, DItem* galley);

// Raises a section event: the section's opening (`opening` 1) or closing
// text, expanded and written through the style. 0 or the error.
int emitSection(TRVDoc* doc, TRVStyle* style, int section, int opening);
