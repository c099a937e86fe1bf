#pragma once
// Copying objects between open documents: an object of a source document
// lands in a target document with everything it references, each object
// once, under new object numbers of the target. The target's copy map
// (fpXrefAddImport) records every source object copied, so a second copy
// of it, or a reference back to it, finds the copy made first and reference
// cycles end. Copied streams keep reading their data through the source
// document, which must stay open until the target is written and closed.
//
// Three things are not copied: the /Parent of a page dictionary; a page
// dictionary reached through a reference (a link's destination, an
// annotation's /P) unless the page itself is copied (fpDocCopyPage): it
// stands as an object that is null until then, since its copy would bring
// the page's content and resources into the target as a page no page tree
// holds; and dictionary entries that
// only tie loaded records to an object in memory (operator values such as
// "RawFont"). A reference to an object that the source does not hold copies
// as null, as PDF reads it.
#include "core/objects/object.h"

// The target key of the copy of object `sourceKey` of `source`: the copy
// made before, else a new one. 0 with the error status set when the object
// cannot be loaded or copied, or when the source does not hold it.
FPObjKey fpDocImportObj(FPObjKey sourceKey, FPDoc* source, FPDoc* target);

// The copy of `object` (a value of `source`) in the target: a pointer to
// one static object, overwritten by the next call; copy it out first. Null
// with the error status set on failure (error 28 "Object nested too
// deeply" for direct values nested beyond kCopyMaxDepth).
FPObj* fpObjCopy(FPDoc* target, FPDoc* source, const FPObj* object);

// A new dictionary of the target holding copies of the entries of `dict`
// (a page dictionary's /Parent left out); null with the error status set.
FPDict* fpDictCopy(FPDoc* target, FPDoc* source, FPDict* dict);

// Arrays and dictionaries nested directly inside one value beyond this are
// refused rather than copied on the machine stack.
constexpr int kCopyMaxDepth = 1000;
