#pragma once
// The CMYK-to-RGB transform made ahead of its first use on a thread of its
// own (fpColourMakeAhead), handed to the converters when they first need it.
#include <lcms2.h>

// A transform with the Little CMS context it was made in: the context must
// outlive the transform, and is freed after it.
struct ColourAheadTransform {
  cmsContext context = nullptr;
  cmsHTRANSFORM transform = nullptr;
};

// The CMYK-to-RGB transform made ahead for these profiles (a null RGB path:
// the built-in sRGB profile), waiting for its thread to finish; the caller
// owns it then (colourAheadFree). Empty when none was started for them, or
// when making it failed. A transform is handed out once.
ColourAheadTransform colourAheadTake(const char* rgbProfilePath, const char* cmykProfilePath);

// Deletes the transform, then its context; an empty one is left as it is.
void colourAheadFree(ColourAheadTransform* made);
