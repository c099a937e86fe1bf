#pragma once
// What a document holds on to until it closes: documents it takes pages or
// objects from, pages of other documents, and temporary files. The list
// nodes live in the document's main chain.
#include "core/objects/document_record.h"

struct FPDocLink {
  FPDoc* doc;
  FPDocLink* next;
};

struct FPPageLink {
  FPPage* page;
  FPPageLink* next;
};

struct FPTempFile {
  char* name;  // any length, in the main chain
  FPTempFile* next;
};

// Put a node at the head of the list: 0, or the chain's error 4. A null
// argument gives 0 and changes nothing.
int fpDocAddSourceDoc(FPDoc* doc, FPDoc* source);
int fpDocAddBorrowedPage(FPDoc* doc, FPPage* page);
int fpDocAddTempFile(FPDoc* doc, const char* name);

// Closes every source document (fpDocClose) and empties the list.
void fpDocCloseSourceDocs(FPDoc* doc);

// Releases every borrowed page (fpPageRelease) and empties the list.
void fpDocReleaseBorrowedPages(FPDoc* doc);

// Deletes each listed temporary file that exists and empties the list.
void fpDocRemoveTempFiles(FPDoc* doc);
