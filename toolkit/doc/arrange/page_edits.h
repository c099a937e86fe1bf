#pragma once
// Page-tree edits on an open document: they rebuild the document's two
// page arrays (references and records) rather than the file's page tree,
// set /Count of the root /Pages and the page-tree-changed flag (the writer
// then writes one flat /Pages node), mark the document modified and drop
// the selection's undo records, which name page numbers. A failing edit
// leaves the arrays as they were. On a protected document opened without
// its owner password, the edits need the modify or assembly permission
// and copying pages out needs the copy permission (error 40 otherwise).
#include <cstdint>

#include "core/text/page_range.h"
#include "doc/page/page_record.h"

// Inserts a blank page before page `refIndex` (`before` non-zero) or after
// it, with the boxes and rotation of page `sizeIndex` (page 0 when that is
// outside the document), which is loaded for it; a document without pages
// gets a letter-size page. The new page is loaded, parsed (empty) and
// modified. 0, error 19 "Bad pagenumber" for a `refIndex` outside the
// document, or the model page's loading error.
int fpDocInsertBlankPages(FPDoc* doc, int32_t refIndex, int before, int32_t sizeIndex);

// Inserts the pages of the file at `path` that `range` holds (applied to
// the file's page count), in the range's order, before or after page
// `refIndex`; a null range takes every page. The file stays open as a
// source document of `doc` until it closes; each page is copied
// (fpDocCopyPage), parsed and counted as changed. `*refIndexOut` (when not
// null) receives the new index of page `refIndex` when it is loaded. A
// range with a reversed part or one outside the file gives error 19
// "Invalid page range - %d, %d" (pageRangeCheck) and inserts nothing. 0,
// or the open's, the copy's or the parse's error (no page then inserted).
int fpDocInsertPageRange(FPDoc* doc, const char* path, const PageRange* range, int32_t refIndex, int before,
                         int32_t* refIndexOut);

// Every page of the file, before (`before` non-zero) or after page
// `position`; `*firstNew` (when not null) receives the index of the first
// inserted page, and is left as it was when nothing was inserted.
int fpDocInsertPagesFromFile(FPDoc* doc, const char* path, int32_t position, int before, int32_t* firstNew);

// The message of error 19 for a deletion of every page.
constexpr const char* kDeleteEveryPageText = "Cannot delete every page: a document keeps at least one page";

// Deletes page `index`: a negative index does nothing (0), one not below
// the count gives error 19 "Bad pagenumber", the only page of the document
// error 19 "Cannot delete every page: a document keeps at least one page". The page record is freed
// whoever holds it, its dictionary's object deleted, and its content
// streams, resources, annotations and what they name are deleted when
// nothing else the document keeps still refers to them.
int fpDocDeletePage(FPDoc* doc, int32_t index);

// Deletes the `count` pages listed (each 0 to the page count - 1; a page
// listed twice counts once) in one go. 0, or before anything changes error
// 19 "Bad pagenumber", or error 19 "Cannot delete every page: a document
// keeps at least one page" when the list holds every page.
int fpDocDeletePageList(FPDoc* doc, const int32_t* pages, int32_t count);

// Moves the run of `count` pages starting at `first` next to page `target`
// (outside the run): before it when `before` is non-zero, else after it.
// 0, or error 19 "Bad pagenumber" for a run or target outside the
// document or a target inside the run.
int fpDocMovePages(FPDoc* doc, int32_t first, int32_t count, int32_t target, int before);

// A bit of the extraction's `mode`: the user agreed that the extract
// replaces the open document's own file (by identity on disk). Without it
// such a target is refused with error 16; with it the document keeps its
// old file open and reads on from it.
constexpr int kExtractOverOwnFile = 0x100;

// Writes pages `first` to `first + count - 1` of `doc` in that order into
// a new file at `path` (a new document, written without page processing
// and closed). `mode` 0 extracts pages; 1 and 2 copy or extract a
// selection: the pages' annotations stay behind. A modified page is
// written from its display list. The document itself does not change.
// 0, error 35 "Invalid arguments to function fpDocExtractPages" without a
// document, a path or pages, 19 for pages outside, or the copy's or the
// writer's error (the file at `path` is then untouched).
int fpDocExtractPages(FPDoc* doc, const char* path, int32_t first, int32_t count, int mode);

// Writes page `page` with only its `count` top-level objects `nodes` (the
// others excluded meanwhile) into a new file at `path`, through
// fpDocExtractPages with `mode`; the page's exclude flags and modified
// counter are as before afterwards. 0 or the extraction's error.
int fpPageExtractSelection(FPPage* page, const char* path, VisObj* const* nodes, int32_t count, int mode);

// The same for the `count` pages listed, in that order (a page listed twice
// is written once).
int fpDocExtractPageList(FPDoc* doc, const char* path, const int32_t* pages, int32_t count, int mode);

// Copies page `index` of `source` into the extraction target `target` and
// appends it to the target's pages. 0, or error 19 "Document only has %d
// pages\n", or the page's or the copy's error. A modified page's content
// written for the copy stays an unused object of the source (the extraction
// above removes it once its file is written).
int fpDocExtractPage(int mode, FPDoc* source, FPDoc* target, int32_t index);
