#pragma once
// The structure information of a document: its structure tree root with
// the parent tree, role map and class map, and a catalogue of every tag name
// the document uses (structure types, and marked-content tags met while
// content is parsed). One record per document, made when it opens.
#include <cstdint>

#include "core/objects/object.h"

struct TagInfo {
  FPDict* root;        // /StructTreeRoot, null when the document has none
  FPDict* parentTree;  // its /ParentTree (a number tree), or null
  FPDict* roleMap;     // its /RoleMap, or null
  FPDict* classMap;    // its /ClassMap, or null
  FPObj rootKids;      // its /K (a dictionary or an array), type null when none
  FPDict* catalogue;   // tag names seen, each with the null object
};

// Makes the document's structure information (tag "Tag Info"), stored in
// doc->tagInfo and freed by fpTagInfoFree, with an empty catalogue; when the
// catalog has /StructTreeRoot, fills the fields and catalogues the tag of
// every element that has kids, through the whole tree (an element met again
// is passed over, and so is a kid that cannot be loaded: a damaged or cut
// file opens with what it holds). 0, error 4, or the error of an element
// whose tag cannot be read (fpTagGetName).
int fpDocReadStructTree(FPDoc* doc);

// Frees the record; null is ignored.
void fpTagInfoFree(TagInfo* info);

// Catalogues a tag: a name itself, or the /TagName of a dictionary. 0 (also
// for a null record), the missing /TagName's error, or the put's error.
int fpTagInfoNoteTag(TagInfo* info, const FPObj* tag);

// A new array (tag "Tag Catalogue Array", freed by the caller; the texts
// live as long as the engine's names) of the catalogued tag names in key
// order, their count in `*count`. Null with count 0 and a cleared error
// status when the catalogue is empty; null with error 4.
const char** fpDocGetTagCatalogue(TagInfo* info, int32_t* count);

// The number of kids of the structure tree root: 0 without any, the length
// of an array, else 1.
int32_t fpDocGetTagRootKidCount(FPDoc* doc);

// Kid `index` of the root (a reference resolved), owned by the document;
// null with error 19 "TagElem has only 1 child" for an index above 0 of a
// single kid, error 19 outside an array, the loader's error, or error 3
// "Document has not StructTreeRoot".
FPObj* fpDocGetTagRootKid(FPDoc* doc, int32_t index);
