#pragma once
// Printing's rules without a printer: whether the document may be printed,
// where a page goes on the printable area, and the page's picture, drawn
// in memory as the view draws it (turned by the page's rotation).
#include "core/objects/document_record.h"
#include "view/page_picture.h"

struct PrintPlacement {
  int left, top, width, height;
};

// The picture of a page whose upright box is boxWidth x boxHeight points on
// a printable area of printableWidth x printableHeight pixels: scaled to fit
// it, keeping its shape, and centred.
PrintPlacement printPlacement(int printableWidth, int printableHeight, float boxWidth, float boxHeight);

// True when the owner password was given or the document allows printing.
bool documentAllowsPrinting(FPDoc* doc);

// Page `index` (from 0) rendered upright into `*picture` (`width` pixels
// wide, as high as its shape makes it, at most `maxHeight`): 0, or the
// render's error (error 26, nodes the renderer cannot draw yet, still
// leaves the rest drawn).
int renderPrintPicture(FPDoc* doc, int index, int width, int maxHeight, PagePicture* picture);
