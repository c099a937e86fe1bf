#pragma once
// The picture files of an export job: the picture style its kind and
// resolution make, the files' names, and the pictures of a page written.
#include <cstdint>
#include <string>

struct DItem;
struct ExportJob;

// ".jpg" (kinds 0, 1), ".tif" (2, 3), ".bmp" (4), ".png" (5), ".eps" (6); "" otherwise.
const char* getImageExtension(int kind);
// The picture style's option word of a kind (0x1001, 0x1041, 0x2004,
// 0x402004, 0x20, 0x10, 0x2; 0 otherwise).
uint32_t getPictureFormatFlags(const ExportJob* job);
// Dots per inch of a resolution index: 1 100, 2 150, 3 300, 4 400, 5 600,
// 6 720, 7 800, 8 1200; 72 otherwise.
int32_t getResolution(int32_t index);

// The job's picture style (owned by the job, referred to by its style):
// the kind's option word, the colour format (grey at least for JPEG, RGB
// for CMYK outside TIFF, kept in the job too). 0, or 4.
int exportCreatePicStyle(ExportJob* job);
// Frees the job's picture style, closing a stream it keeps.
void exportFreePicStyle(ExportJob* job);

// The file a picture of the current page is written to: the output folder
// (its "images" folder, made on first use, with imagesInSubfolder), the
// document's cleaned base name, the page number from 1, "-", the picture's
// number on its page in two digits, the kind's extension. 0, or the
// folder's error.
int makePictureFileName(ExportJob* job, const DItem* picture, std::string* out);

// Writes each picture of the current page to its file (its name joining
// the toolkit's image names), `share` of the
// progress among them: render zones rendered (or written as EPS), images
// at their size in samples (or as EPS pictures). 0, the first error, or
// 31 on a cancel request after a picture.
int exportPictures(ExportJob* job, DItem** pictures, int32_t count, float share);
