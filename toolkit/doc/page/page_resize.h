#pragma once
// Resizing a page: its content and boxes scale about the lower-left corner
// of its MediaBox.
#include "doc/page/page_record.h"

// Scales by `sx` across and `sy` up: every visual object that meets the
// MediaBox (the page parsed first), the MediaBox and the CropBox, each
// written as reals into the page's own direct array or a new one put into
// the page dictionary (so an inherited or shared box stays as it was for
// the other pages). `select`, when not null, is cleared and records the
// resize, boxes and content, as one undo group "Resize Page/s" (nothing
// changes when that fails). Counts a change.
// 0; error 19 for a scale that is not a positive number or a MediaBox
// that would be larger than a page can be (fpRectCheckPageArea); error 40 where
// the document's permissions forbid page changes; error 36 for a
// page whose content was not read whole (nothing changes then); or the
// parse's, a transform's or a box's error.
int fpPageResize(FPPage* page, FPSelect* select, float sx, float sy);
