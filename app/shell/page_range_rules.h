#pragma once
// The page-range dialogs' rules without a window (Delete, Extract, Rotate
// and Crop Pages, the pages of Resize Pages, and Insert Pages): where each
// keeps its place, the rotation line of Rotate Pages, and OK's range check.
#include <string>

#include "shell/prompt.h"

// The key of "Window Positions" each dialog keeps its place under.
const char* pageRangeWindowKey(PageRangeKind kind);

// Whether the dialog offers "All pages" beside a page range.
bool offersAllPages(PageRangeKind kind);

// The line of Rotate Pages for the current page's rotation code (0 to 3;
// others read as 0): "Current Page Rotation:\t180 degrees"...
const char* currentRotationText(int rotationCode);

// A page field's number: its text must pass the toolkit's number test;
// read as a whole number (0 when it is not one).
int readPageNumber(const std::string& text);

// OK's check of the pages answered: every page when the dialog offers it
// and it was chosen; else first from 1, last within the document and not
// before first, and for Delete not every page (a document keeps a page).
// 0, or 19 "Page Range" with string 1241 shown ("Please enter a valid page
// range"); the dialog then stays open.
int checkPageRange(const PageRangeQuestion& question, const PageRangeAnswer& answer);
// The refusal of a page range: error 19 "Page Range" set, string 1241
// shown; returns 19.
int refusePageRange();

// Insert Pages: its caption, "Insert Document" for the pages of a file,
// "Insert New Page" for a blank page; the window key "InsertPagesDialog".
const char* insertPagesTitle(const InsertPagesQuestion& question);
constexpr const char* kInsertPagesWindowKey = "InsertPagesDialog";
// OK's check of an insertion's place: the page (from 0) the pages go
// before or after into `*index`, the first, the last or the one typed. A
// typed page outside the document is refused as checkPageRange refuses
// (19, string 1241 shown; the dialog stays open).
int insertionPageIndex(const InsertPagesQuestion& question, const InsertPagesAnswer& answer, int* index);

// Re-order Pages' OK over a document of `pageCount` pages: pages first to
// last within the document and the target page within it, else refused as
// checkPageRange refuses; a target inside the pages moved sets 19 "Page
// Range Invalid" and shows string 1008 (caption "Error"). 0 or 19; the
// dialog stays open on 19. Every page moved passes: nothing then moves.
int checkReorder(int pageCount, const ReorderAnswer& answer);
// Whether the pages answered are every page of the document.
bool reordersEveryPage(int pageCount, const ReorderAnswer& answer);

// Go to Page's OK over the text typed: the page (from 1) into `*page` and
// an empty text, or the message that keeps the dialog open: "Please enter
// a number." without a whole number, "Enter an integer between 1 and N."
// for one outside the document's N pages.
std::string checkGoToPage(const std::string& text, int pageCount, int* page);
