#pragma once
// The page tree as a save writes it after page-tree edits: every page takes
// the attributes it inherited, the old tree's nodes are dropped, and one
// /Pages node lists the pages in the order of the document's references.
#include <cstdint>

#include "core/objects/object.h"

// Walks the catalog's tree: each page gets the /Resources, /MediaBox,
// /CropBox and /Rotate it inherits as its own, and every /Pages node
// reached through a reference (the root among them) is dropped (marked
// written, forgotten and deleted from the cross-reference). 0, or the
// walk's or a put's error.
int fpDocFlattenPageTree(FPDoc* doc);

// One new /Pages node for all pages (fpDocBuildPagesNode), made the
// catalog's /Pages; the page-tree-changed flag is cleared. 0 or the error.
int fpDocRebuildPageTree(FPDoc* doc);

// A new /Pages node object over pages `first` to `last` (from 0) of the
// document's references: /Type /Pages, /Kids (references, in order),
// /Count, and /Parent when `parentKey` is not 0; each page gets /Parent
// naming the node. Its key, or 0 with the error status set.
FPObjKey fpDocBuildPagesNode(int32_t last, FPDoc* doc, FPObjKey parentKey, int32_t first);
