#pragma once
// Synthetic bookmarks on the export side: the bookmarks made of a page's
// headings (their titles written through the export's maps, their places
// made page targets), written as a tree through a style's link texts, or
// made the PDF document's outline.
struct InputMap;
struct LayoutLine;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;

// The headings of the analysed page, in reading order, appended to its
// layout document's list: 0 or the first error.
int buildSyntheticBookmarks(TRVPage* page);

// One bookmark for the heading `line` at `level` (nothing for a line of
// fewer than 3 characters): 0, error 4 "Synth Bookmark", or the error of
// its title's writing or of its page target.
int createSyntheticBookmark(TRVPage* page, LayoutLine* line, int level);

// The list written as a tree through the style's link texts (the tree, the
// entry and the link pair), duplicates and repeated titles left out: 0 or
// the first error.
int syntheticBookmarksToText(TRVDoc* doc, TRVStyle* style);

// The list made the PDF document's outline in place of the one it had: 0
// or the outline's error. A bookmark whose target is gone is still made
// (with error 3 "unable to insert auto bookmark, Invalid bbox" left set).
int insertSyntheticBookmarks(TRVDoc* doc);

// Bookmarks from the headings of pages `firstPage` to the last, through
// `inputMap` (may be null), made the document's outline; the document keeps
// the synthetic-bookmarks option. 0 or the error code.
int trvDocCreateBookmarks(TRVDoc* doc, InputMap* inputMap, int firstPage);
