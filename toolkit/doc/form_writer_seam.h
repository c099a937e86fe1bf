#pragma once
// The two steps of the page content writer that rewriting a form needs:
// writing a run of nodes as content into a file, and compressing that file
// into a stream object. Seam: the page content writer is not built yet, so
// both fail with error 26 "The page content writer is not available"; they
// become calls of the writer when it lands.
#include "core/geometry_types.h"
#include "core/stream_record.h"
#include "doc/page_record.h"

// Writes the nodes from `first` up to, not including, `end` to the file
// `path`, naming resources through `resources`; `box` (when not null)
// receives the union of their boxes. 0 or the error.
int formWriteNodes(FPPage* page, VisObj* first, VisObj* end, const char* path, FPRect* box, FPDict* resources);

// Compresses the file `path` into `stream` (null: a new stream object of
// `doc`). The stream, or null with the error set.
FPStream* formCompressFile(FPDoc* doc, const char* path, FPStream* stream);
