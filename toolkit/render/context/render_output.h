#pragma once
// Where a file render's bands go: the sink chosen by the format letter,
// writing each band's rows to an image-file stream or a raw file.
#include "render/context/rend_struct.h"

// Chooses the sink for `formatLetter` with the device code as requested
// (before it is stored): 0, or error 24 "Invalid output format", 14 "unable
// to write CMYK or bitmaps in JPEG format", 14 "unable to write CMYK in PNG
// or BMP", or 14 "unable to write 32-bit RGB except as raw rows".
int renderSelectOutput(RendStruct* context, int formatLetter, int requestedDevice);

// The colour format handed to an image stream's open for the device's bits
// per pixel: 1 for 1, 4 for 24, 5 for 32, 3 otherwise.
int sinkColourFormat(int bitsPerPixel);
