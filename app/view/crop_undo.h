#pragma once
// Cropping pages as an undo step: the crop boxes of the pages before a
// crop (each page's own /CropBox, or none when it inherits one or shows
// its MediaBox) are kept on the document's undo stack; Undo puts them
// back and has the view read those pages again, and Redo puts back the
// boxes the undo replaced.
#include <cstdint>
#include <vector>

#include "core/objects/document_record.h"

struct CropUndoState;

// The crop boxes of `pages` (from 0) as they are: null when a page cannot
// be read (the crop then has no undo step). Freed by pushCropUndo.
CropUndoState* captureCropBoxes(FPDoc* doc, const std::vector<int32_t>& pages);
// Pushes `state` as the undo step "crop pages" of the page shown
// (`currentPage`, from 0); without a document or a state nothing is pushed
// (the state is freed).
void pushCropUndo(FPDoc* doc, int32_t currentPage, CropUndoState* state);
