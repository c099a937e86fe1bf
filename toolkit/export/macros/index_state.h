#pragma once
// The rows of INFOTABLE and the paragraph styles of a page: what the index
// macros (IINDEX, PARAINDEX ...) and the position macros read of them.
#include <cstdint>

struct DItem;
struct LayoutLine;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;

// One paragraph of a page with its style: the list is the page's
// (TRVPage::paraStats), its link first so the page frees it.
struct ParaStat {
  ParaStat* next;
  int32_t index;           // in the page's paragraph order
  int32_t representative;  // the paragraph whose ParaDef row stands for this one
  float left, right, first;  // margins and first-line indent, points
  float leading;             // mean line spacing, points
  float leadingShare;        // the spacing as a percentage of the main font size
  int32_t page;
  const LayoutLine* firstLine;
};

// The row kinds of INFOTABLE.
enum InfoRowKind { kRowFont = 1, kRowColour, kRowGalley, kRowPicture, kRowPara, kRowFontStyle };

// The page's paragraph styles, made when missing (paragraphs whose ParaDef
// rows come out equal share one representative): 0 with their count, or
// the error with count -1.
int createParaStatList(TRVPage* page, int32_t* count);

// The paragraph style of the paragraph from `first`, or null.
const ParaStat* paraStatOf(const TRVPage* page, const LayoutLine* first);

// Makes row `row` of `kind` current (the style's font, colour or font
// style, the page's output rectangle, picture or paragraph).
void infotableSetRow(TRVDoc* doc, int32_t row, int kind, TRVStyle* style);
// The style's font, colour and font style, and the page's output
// rectangle, picture and paragraph back to none.
void infotableReset(TRVStyle* style, TRVDoc* doc);

// The galley of the current INFOTABLE row when it is a galley row of
// `page`; null otherwise.
DItem* infotableCurrentGalley(const TRVPage* page);

// The row index IINDEX writes, and whether it is valid (not while
// duplicates of paragraph styles are merged).
int32_t infotableRowIndex();
bool infotableRowValid();
void infotableSetRowValid(bool valid);
// Whether an INFOTABLE runs (its rows expand).
bool infotableRunning();
void infotableSetRunning(bool running);
// The page's galleys and pictures in the order the rows number them.
int32_t pageGalleyCount(TRVPage* page);
DItem* pageGalley(TRVPage* page, int32_t index);
int32_t pagePictureIndex(TRVPage* page, const DItem* picture);
DItem* pagePicture(TRVPage* page, int32_t index);
int32_t pagePictureCount(TRVPage* page);
