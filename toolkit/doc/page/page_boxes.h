#pragma once
// A page's boxes, rotation and rotated-page space.
#include <cstdint>

#include "doc/page/page_record.h"

// Pointers to the record's boxes; for a null page a shared rectangle of zeros.
FPRect* fpPageGetMediaBox(FPPage* page);
FPRect* fpPageGetCropBox(FPPage* page);

// Reads the inherited box `key` ([llx lly urx ury], integers or reals,
// references resolved) into `rect` as given: 0, or error 34 "MediaBox key
// missing from page", 12 "CropBox/MediaBox has too many elements" (not four
// elements), 35 "Wrong type for MediaBox/CropBox", 19 "MediaBox/CropBox is
// not finite" (a number, width or height no float holds).
int fpPageReadBox(FPPage* page, const char* key, FPRect* rect);

// Writes /CropBox as four integers [left bottom right top] (each truncated
// toward zero; a null rect means the MediaBox), keeps `rect` itself as the
// record's CropBox and counts a change. 0, error 19 for a rectangle that is
// no number, has no area or is larger than a page can be
// (fpRectCheckPageArea), or the error of making the array.
int fpPageSetCropBox(FPPage* page, const FPRect* rect);

// The rotation code 0..3 (quarter turns clockwise) of the inherited /Rotate:
// a multiple of 90 degrees, taken modulo 360 (so -90 is 3 and 450 is 1); any
// other integer 0. A value that is no integer gives 0 with error 35 "/Rotate
// should be integer". 0 for null.
int fpPageGetRotation(FPPage* page);

// Puts /Rotate `angle` (0, 90, 180 or 270) into the page dictionary,
// re-reads the code, empties the form-resources stack, rebuilds the quad
// space (tag "fpPageFromDict qs3") and counts a change. 0, or error 19
// "Angle must be 0,90,180 or 270", or 4.
int fpPageSetRotation(FPPage* page, int angle);

// Fills `out` from the MediaBox and the rotation read from the dictionary;
// fpPageCopyQuadSpace copies the record's own.
void fpPageGetQuadSpace(FPPage* page, QuadSpace* out);
void fpPageCopyQuadSpace(const FPPage* page, QuadSpace* out);

// The space of a page of box `media` turned `rotation` quarter turns.
void fpPageMakeQuadSpace(QuadSpace* out, const FPRect* media, int rotation);

// A new array (tag "fpPageRangeGetRotationAngles", freed by the caller) of
// the angle each listed page would have after turning it: `how` 0 turns it
// back 90 degrees, 1 on 90, 2 half round (other values leave the entry 0).
// Null when a page cannot be loaded (its error) or with error 4.
int32_t* fpPageRangeGetRotationAngles(FPDoc* doc, const int32_t* pages, int32_t count, int how);
