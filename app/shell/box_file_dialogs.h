#pragma once
// The save dialogs that the image-box and table-box exports ask through the
// prompt: the file to write and its format. Titles are 8-bit text (or
// UTF-16 after a byte-order mark); names and the returned path are UTF-8.
#include <cstddef>

// The extension of each image format: the export's (getImageExtension).
#include "export/job/export_pictures.h"

// The filter entry (from 1) shown first for a format, and the format an
// entry gives back. Image formats: 0 JPEG, 1 progressive JPEG, 2 and 3
// TIFF, 4 BMP, 5 PNG, 6 EPS. Table formats are export types: 0 tabbed
// text, 1 simple HTML, 2 HTML 3.2, 3 HTML 4, 7 RTF, 9 SYLK.
int boxImageEntry(int format);
int boxImageFormat(int entry);
int boxTableEntry(int format);
int boxTableFormat(int entry);

// 0 with the chosen path in `path` and its format in `*format`, the last
// export path moved to its folder; 31 when cancelled (no error set); 13
// "The chosen path is too long" when it does not fit `size`.
int chooseBoxImageFile(char* path, std::size_t size, const char* title, const char* defaultName, int* format);
int chooseBoxTableFile(char* path, std::size_t size, const char* title, const char* defaultName, int* format);
