#pragma once
// Loading, counting and releasing a document's page records.
#include <cstdint>

#include "doc/page/page_record.h"

// The page `index` (from 0), loaded into a record owned by the document when
// it is not loaded yet; it becomes the document's current page and gains a
// reference (give it back with fpPageRelease). Null with error 19
// "fpDocGetPage: pageNum" for an index outside the document, 14
// "fpDocGetPage: page dictionary" when the page object is no dictionary, 35
// "Incorrect type for page dictionary" for a /Type other than /Page, or
// fpPageFromDict's errors.
FPPage* fpDocGetPage(FPDoc* doc, int32_t index);

// The loaded record of page `index`, or null when it is not loaded; no
// reference is added. Null with error 19 "fpDocGetPage: pageNum" outside
// the document.
FPPage* fpDocPeekPage(FPDoc* doc, int32_t index);

void fpPageAddRef(FPPage* page);
// Drops one reference, never below 0.
void fpPageDropRef(FPPage* page);
int32_t fpPageGetRefCount(const FPPage* page);

// Gives back one reference. A page still referenced stays; so does a
// modified page, which keeps one reference until its changes are saved.
// Otherwise text editing ends and the record is freed (its document slot
// and, when it is the current page, the document's current page cleared).
// Null is ignored.
void fpPageRelease(FPPage* page);

// Frees a page record and what it owns, whatever its references: the chain,
// the quad space, saved graphics states, the image data cached in its list,
// and its content-stream file (deleted). Null is ignored.
void fpPageFree(FPPage* page);

// A new page record (tag "FPPage", owned by the caller until stored in the
// document) for a page dictionary of `doc`: resources, boxes (a missing or
// malformed MediaBox gives [0 0 612 792], a missing or malformed CropBox the
// MediaBox; a MediaBox of zero size takes the CropBox), rotation and quad
// space (tag "fpPageFromDict qs1"). Null with error 16 "Cannot create page"
// when the dictionary belongs to another document, or 4.
FPPage* fpPageFromDict(FPDoc* doc, FPDict* pageDict, int32_t index);

// The page's index; 0 for null.
int32_t fpPageGetNumber(const FPPage* page);

// The page dictionary's /B array of article beads, or null.
FPObj* fpPageGetBeads(FPPage* page);

// Makes the page its document's current page. Null is ignored.
void fpPageMakeCurrent(FPPage* page);

// 0, or error 3 "Given FPVPage is not in the given FPVDoc" for a page of
// another document; a null argument changes nothing and gives 0.
int fpDocSetCurrentPage(FPDoc* doc, FPPage* page);

// Ends text editing on the page: each galley's story is committed and its
// lines on the page let go of their characters (fpPageEndGalleys); a
// modified page then has its text compacted, another page its parsed list
// dropped; the galley list is emptied. 0 or the first failure.
int fpPageEndTextEdit(FPPage* page);

// Removes the characters marked deleted (code 0xFFFE) from every text node,
// keeping the others in order, and unlinks the text nodes left empty and
// those in the control font.
void fpPageCompactText(FPPage* page);

// Clears the parsed flag and the incomplete mark and empties the display
// list (the decoded image data its images cached is freed, the chain
// rewound); the graphics state stays as it is.
void fpPageUnparse(FPPage* page);
