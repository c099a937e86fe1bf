#pragma once
// Conversion of a TIFF file into a PDF file of one page per TIFF page, each
// page showing its image as an image XObject over the whole page. Messages
// go through libtiff's error and warning reporting under the module name
// "tiff2pdf" (the toolkit's handlers keep the last error, render/files/tiff_glue.h).

// Converts the TIFF at `input` into the PDF `output`: 0 when the PDF was
// written, 1 on any failure (nothing is left at `output` then; a file that
// was there stays as it was).
int t2p_convert_file(const char* input, const char* output);
