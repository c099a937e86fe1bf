#pragma once
// The image-box and table-box exports: a rectangle of a page written on its
// own, as one picture file rendered from that area, or as a text file of the
// table found under it over one or more pages (for simple HTML the gridded
// text of the area). The box is in page space, as the box tools keep it.
#include <cstdint>
#include <string>

#include "core/geometry/geometry_types.h"

struct ExportJob;

// The default file name of a box export: the document's base name, the
// page number from 1 and the box number in two digits each ("%s%02d-%02d").
std::string makeBoxFileName(const char* documentPath, int32_t page, int boxNumber);

// The job's fields a box export changes, put back from `saved`: the type,
// layout, picture option, file per page, line breaks, pictures only and
// picture kind.
void restoreJobSettings(ExportJob* job, const ExportJob* saved);

// The picture of `box` on the job's first page written to `path` in the
// job's picture kind, with the box exports' caption and credit. The job is
// started and ended here; its fields are as they were afterwards. 0, 31, or
// the error.
int exportImageBoxFile(ExportJob* job, const FPRect* box, const char* path);

// The text of the table under `box` on each page of a started job's range
// (written through the style with the document and page texts around it),
// or for simple HTML in layout mode the gridded text of the area; with
// pictures on, the table's pictures written as files. A new text (the
// caller's) and its length, or null with the error.
char16_t* exportTableBoxText(ExportJob* job, const FPRect* box, int* length);

// That text written to `path` (RTF's pictures merged into it), with the
// style sheet of a style that has one beside it. 0 or the error.
int writeTableBoxFile(ExportJob* job, const FPRect* box, const char* path);

// The table-box export of the job's pages to `path` in the job's type: the
// job started without layout, file per page, line breaks or full-page
// pictures (simple HTML in layout mode, as gridded text), its pages
// analysed, the file written, the job ended and its fields put back. The
// table is the one the page's tables hold under the box (the user's table
// box among the job's annotation items makes it one). 0, 31, or the error.
int exportTableBoxFile(ExportJob* job, const FPRect* box, const char* path);
