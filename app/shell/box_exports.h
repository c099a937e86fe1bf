#pragma once
// The image-box and table-box exports of the current document: the file
// (and for a table its format) asked through the prompt, the box written on
// its own (export/job/box_export.h), and a failure shown to the user. The
// export settings are as they were afterwards.
struct AppContext;
struct FPRect;

// The picture of `box` (page space) on the view's current page, in the
// image format the user picks, under the default name of the document, the
// page and the box number. 0, 31 when the question was cancelled, or the
// error (shown with string 149 unless it is 31).
int exportImageBox(AppContext* context, const FPRect* box, int boxNumber);

// The table under `box` from the view's current page over `pageCount`
// pages (a count past the document's end, or the largest integer, stops
// at its last page), in the table format the user picks. 0 also when the
// question was cancelled; the error otherwise (shown with string 151 when
// the file cannot be made, else 150).
int exportTableBox(AppContext* context, const FPRect* box, int boxNumber, int pageCount);
