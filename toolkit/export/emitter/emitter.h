#pragma once
// The export emitter: writes an analysed page, or one zone of it, through
// an export style. It collects the page's display items into a display list,
// puts them in reading order and writes each; galleys it writes itself, word
// by word, raising the style's page, galley and paragraph sections around
// them and adding blank lines for vertical gaps.
#include <cstdint>

struct DItem;
struct LayoutLine;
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

// Outside the articles' order a chain is a run of text the page's reading
// order reads in one go: a link to a galley that the reading order does
// not read next (a margin note, a box stands between) is cut, so that a
// chain never moves text away from where the page is read.
void cutChainsAgainstReadingOrder(TRVPage* page);

// Sorts the list in reading order (unless the document's "No Sorting"
// option is set without "XY Sorting").
void sortDisplayList(TRVPage* page, DisplayEntry* items, int count);

// Flattens the chains of the zone's galleys into the sorted list: each
// successor follows its previous galley, preceded by the other items that
// lie mostly in the gap between the two (the highest first). The galleys of
// the zone lose their chain-next links, so each is written on its own. A new
// array (the old one is freed) and its length in `*count`; null with error 4
// "Failed to allocate display list", the old array kept.
DisplayEntry* sortBetweenGalleys(DisplayEntry* items, int* count, int zone);

// Comparers of display entries for the toolkit's Shell sort: negative when
// `a` is read first. Items side by side are read from the left; galleys
// numbered by the order boxes, or else by the analysis' reading order,
// follow their numbers.
int readingOrderCompare(const void* a, const void* b);
int storyOrderCompare(const void* a, const void* b);

// Links `items` in array order into a list by their next links, a run of
// consecutive galleys becoming one chain of which only its first galley
// stands in the list; a leading galley is chained after `previous` when one
// is given. Every item is marked written and never chained by the analysis.
// The last galley when the array ends with one (its chain ended), else null.
DItem* linkDItemArray(DItem* const* items, int count, DItem* previous);

// Writes one item outside a zone's walk (galleys, tables, pictures): 0, 14
// "Unknown display item", or the writer's error.
int outputDItem(DItem* item, TRVStyle* style, int flag);

// Writes one form field through the widget section of its type (text,
// push button, check box, radio, combo, list; the middle text once per
// option of a choice field); a field with kids, or of another type, writes
// nothing. 0 or the error of a text.
int outputFormField(DItem* item, TRVStyle* style);

// Writes a table once: its TABLE, ROW and CELL sections around the items of
// each cell; `inGroup` leaves out its role's texts. 0 or the first error.
int tableWrite(DItem* table, TRVStyle* style, int inGroup);

// Writes a galley (and its chain) once: 0 or the first error.
int outputGalley(TRVStyle* style, DItem* galley);

// Raises a section event: the section's opening (`opening` 1) or closing
// text, expanded and written through the style. 0 or the error.
int emitSection(TRVDoc* doc, TRVStyle* style, int section, int opening);

// Writes the section's middle text (a choice field writes it once per
// option), as a section text: 0 or the error.
int writeSectionMiddle(TRVDoc* doc, TRVStyle* style, int section);

// The mean distance between the bottoms of a paragraph's lines, and their
// count (one line: its height, count 1; 0 when the second line lies higher).
float averageLineSpacing(const LayoutLine* first, int* count);
