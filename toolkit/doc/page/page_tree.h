#pragma once
// The page tree: walking it in page order and the document's page
// references. The tree comes from the file and may be hostile or damaged:
// a node met a second time (a /Kids loop) is passed over, cutting the loop,
// never walked again; a node without /Kids holds what names it /Parent; a
// kid that is no node is passed over. Each repair is noted with the
// document (core/objects/repair_notes.h).
#include <cstdint>

#include "core/objects/document_record.h"

struct TRVBuffer;

// Called for each page node (the reference or dictionary found in /Kids);
// a non-zero result stops the walk, which returns the error status's code.
typedef int (*FPPageVisit)(FPDoc* doc, FPObj* node, void* user);

// Walks the tree from `node` in page order. A node with /Type /Page is a
// page; so is a node without /Type and without /Kids. /Type /Pages or no
// /Type with /Kids walks the kids (null kids, references to null and
// references that cannot be loaded passed over, and kids that are no node
// or lead back to a node met before); a /Pages node without /Kids (or
// whose /Kids is no array) walks the objects of the directory whose
// /Parent names it, in number order, reading every object of the
// directory once per walk; other types end their branch. With a
// collector, the key of every intermediate node reached through a
// reference is appended to it (an FPObjKey each). 0, or for `node` itself
// error 35 "Unwanted type in pages traversal '%s'", 35 "Invalid object in
// pages tree '%s'", 12 "Cannot convert array to dict"; 4, 28, or a
// visit's.
int fpDocWalkPages(FPDoc* doc, const FPObj* node, TRVBuffer* collector, FPPageVisit visit, void* user);

// fpDocWalkPages from the catalog's /Pages without a collector.
int fpDocForEachPage(FPDoc* doc, FPPageVisit visit, void* user);

// Fills the document's page references (main chain) in page order from
// the tree and sets its page count to the number of pages found. A /Pages
// reference that loads nothing is replaced by a new empty tree node. When the
// root's /Count says otherwise it is corrected to that number. In a file
// cut short (fpXrefIsCutShort) the tree is marked for the save to write
// anew (pageTreeChanged), as it may name pages the cut took, and the pages
// lose the content streams the cut took (fpDocDropLostContents). 0, or -1's
// error from fpDocGetPageCount (no /Pages or /Count), the walk's error, or 4.
int fpDocLoadPageRefs(FPDoc* doc);

// Puts /Parent (a reference to `parentKey`) into the page or node
// dictionary of `pageObject` (a reference is resolved first). 0, error 35
// "Not a dict object" for another object, or the put's error.
int fpPageSetParent(FPDoc* doc, const FPObj* pageObject, FPObjKey parentKey);
