#pragma once
// A picture file (JPEG, PNG, TIFF or BMP) put onto a page as an image
// XObject and an image node, fitted into the visible area or in place of an
// image, recorded for undo as "insert image".
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"
#include "render/imagein/image_file.h"

// Inserts the picture at `path` on page `pageIndex` (from 0): in place of
// `replaced` (an image node of that page) or, without one, fitted into
// `targetArea` (page space) within the crop box and centred on the area.
// `*outRect` receives what to redraw and `*outNode` the new node. 0, or error
// 24 "Empty image area" (a target area of no width or height, or not
// finite), 15 "File Does Not Exist", 14 "File is not a valid/supported image
// format", 16 "Unable to convert tiff to pdf", or the failing step's error;
// on any failure nothing is left on the page.
int fpDocInsertImageFile(FPDoc* doc, const char* path, FPRect* outRect, VisObj* replaced, int32_t pageIndex,
                         const FPRect* targetArea, VisObj** outNode);

// The image stream and node of an open JPEG, PNG or BMP reader, placed on
// the page (the node appended, or put in `replaced`'s place). The JPEG
// file's bytes are copied into a file the stream owns: the picture may go
// before the document is saved. 0 or the error.
int fpImageFileToPage(FPDoc* doc, ImageFileReader* reader, const char* path, FPPage* page, VisObj* replaced,
                      const FPRect* targetArea, FPRect* outRect, VisObj** outNode);
// The same for a TIFF file, through its conversion into a PDF.
int fpTiffFileToPage(FPDoc* doc, const char* path, FPPage* page, VisObj* replaced, const FPRect* targetArea,
                     FPRect* outRect, VisObj** outNode);
// The DCTDecode stream of a JPEG file: its bytes copied as they are.
FPStream* jpegFileToStream(FPDoc* doc, const char* path);

// Puts `node` in `old`'s place, scaled to fit old's box (bottom edge and
// centred across, or left edge and centred up); `*outRect` the union of
// both boxes grown by 4.
void fpImageReplaceNode(VisObj* node, FPPage* page, VisObj* old, FPRect* outRect);

// Places an image stream of the document as fpImageFileToPage places its own.
int fpImagePlaceStream(FPDoc* doc, FPStream* stream, FPPage* page, VisObj* replaced, const FPRect* targetArea,
                       FPRect* outRect, VisObj** outNode);
