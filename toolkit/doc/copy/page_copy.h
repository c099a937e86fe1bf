#pragma once
// Copying whole pages between documents, and borrowing a page of a file
// for as long as a document is open.
#include <cstdint>

#include "doc/page/page_record.h"

// What a page copy leaves out or puts in place of the page's own entries.
struct FPPageCopyOptions {
  const char* const* skip;  // page-dictionary entries left out, a list ended by null; or null
  const FPObj* contents;    // a value of the source that becomes the copy's /Contents; or null
  const FPObj* resources;   // a value of the source that becomes the copy's /Resources; or null
};

// Copies page `index` of `source` into `target` (see doc/copy/obj_copy.h
// for what a copy takes) and returns a new page record of the target over
// the copied dictionary, holding one reference (fpPageRelease gives it
// back); it is in neither of the target's page arrays. The copy takes the
// /Resources, /MediaBox, /CropBox and /Rotate the page inherits, so it
// looks the same without its page tree; the source is not changed. The
// target takes the source's version when it is higher. With `keepDict` 0
// the copied dictionary is no object of the target (the page's content is
// only borrowed). Null with the error status set; the copies made before a
// failure stay unused objects of the target.
FPPage* fpDocCopyPage(FPDoc* target, FPDoc* source, int32_t index, int keepDict);

// fpDocCopyPage with entries left out or replaced (options may be null).
FPPage* fpDocCopyPageWith(FPDoc* target, FPDoc* source, int32_t index, int keepDict,
                          const FPPageCopyOptions* options);

// Opens the file at `path`, keeps it open as a source document of `doc`
// until `doc` closes, and copies its page `index` into `doc` as a borrowed
// page (released when `doc` closes). The record, owned by `doc`; null with
// the error status set (the open's error, 40 when the file's permissions
// forbid copying its pages, or the copy's).
FPPage* fpDocBorrowPage(FPDoc* doc, const char* path, int32_t index);
