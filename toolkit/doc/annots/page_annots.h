#pragma once
// A page's annotations: the entries of its /Annots array, each a reference
// to an annotation dictionary (a direct dictionary is understood too).
// Annotations are passed as dictionary objects owned by the document.
#include <cstdint>

#include "doc/page/page_record.h"

// The element count of /Annots; 0 without one, or when the page's
// dictionary belongs to another document.
int32_t fpPageGetAnnotCount(FPPage* page);

// Annotation `index` (a reference resolved), owned by the document. Null
// without /Annots or for a dictionary of another document; error 19 "Array
// index out of bounds" outside the array.
FPObj* fpPageGetAnnot(FPPage* page, int32_t index);

// Appends a reference to the annotation's dictionary (the dictionary itself
// when it is direct), making /Annots when missing. 0 or the error.
int fpPageAddAnnot(FPPage* page, const FPObj* annotation);

// The index of the element that refers to the annotation or is it; -1 when
// none or without /Annots.
int32_t fpPageFindAnnot(FPPage* page, const FPObj* annotation);

// Removes element `index`; an annotation stored as an object leaves the
// document too. 0 (also without /Annots), or error 19 "Index out of range
// for fpPageDeleteAnnot".
int fpPageDeleteAnnot(FPPage* page, int32_t index);

// Before a save: each page's /Annots entries that refer to an annotation
// whose object cannot be read (damaged in the file) are removed, and those
// objects leave the document, so that one broken annotation neither stops
// the save nor takes the page's other annotations with it. Objects are read
// into a scratch chain and forgotten again. 0, or error 4 for the chain.
int fpDocDropUnreadableAnnots(FPDoc* doc);
