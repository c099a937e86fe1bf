#pragma once
// Running a content stream on a page.
#include "core/stream_record.h"
#include "doc/page_record.h"

// Makes `page` its document's current page, rewinds the stream and runs it to
// its end in page-content mode on the document's stacks, then closes the
// stream's feeds; the read mode and the execution stack are as before
// afterwards. 0, the rewind's error, or the first failing operator's.
int fpInterpRunStream(FPPage* page, FPStream* stream);
