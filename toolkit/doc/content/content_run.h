#pragma once
// Running a content stream on a page.
#include <cstdint>

#include "core/filters/stream_record.h"
#include "doc/page/page_record.h"

// Interpreter steps that the content of one page may take, the forms it
// draws and the objects and fonts it loads included. The busiest page of
// the test corpus takes about a million; a page made to run without end
// (forms that each draw the next one twice, forty deep) stops within
// seconds.
constexpr uint32_t kContentStepLimit = 20000000;

// Makes `page` its document's current page, rewinds the stream and runs it to
// its end in page-content mode on the document's stacks, then closes the
// stream's feeds; the read mode and the execution stack are as before
// afterwards. 0, the rewind's error, or the first failing operator's.
int fpInterpRunStream(FPPage* page, FPStream* stream);

// As fpInterpRunStream, for content read into a page's list: an operator
// that fails, or a token that cannot be read, is passed over with what it
// left on the stacks, the page is marked incomplete and the run goes on
// after it. Only a failure that ends all further reading stops the run: 4
// without memory, 28 when the document's step budget is used up. Without a
// budget in force the run gets its own (fpContentBudgetBegin). 0, the
// rewind's error or that failure.
int fpInterpRunStreamRecovering(FPPage* page, FPStream* stream);

// 1 when `rc`, the result of a content run, ended all further reading: 4,
// or the document's step budget used up.
int fpContentReadingEnded(FPDoc* doc, int rc);

// Drops what a content run left on the stacks: operands, and the array,
// dictionary or procedure it was inside.
void fpContentDropLeftovers(FPDoc* doc);

// Starts a step budget of kContentStepLimit for the runs that follow, unless
// the document has one in force already. Returns 1 when it started one; pass
// the result to fpContentBudgetEnd, which then ends it.
int fpContentBudgetBegin(FPDoc* doc);
void fpContentBudgetEnd(FPDoc* doc, int started);
