#pragma once
// Running a content stream on a page.
#include <cstdint>

#include "core/filters/stream_record.h"
#include "core/parser/run_budget.h"
#include "doc/page/page_record.h"

// What reading one page's content may take, the forms it draws and the
// objects, fonts and functions it loads included: work in the units of
// core/parser/run_budget.h and the bytes it adds to the page's and the
// document's chains. The busiest page of the test corpus takes some
// 4 million units and 32 MB.
constexpr FPRunLimits kPageRunLimits = {int64_t{1} << 27, int64_t{512} << 20};
// Form XObjects one page may draw, each time it draws one counted: forms
// that each draw the next one twice stop here, however shallow they nest.
// The pages of the test corpus draw at most 384.
constexpr int32_t kPageFormLimit = 20000;

// Makes `page` its document's current page, rewinds the stream and runs it to
// its end in page-content mode on the document's stacks (seeing none of the
// dictionaries of the read it runs in), then closes the stream's feeds; the
// read mode, the dictionary stack and the execution stack are as before
// afterwards. 0, the rewind's error, or the first failing operator's.
int fpInterpRunStream(FPPage* page, FPStream* stream);

// As fpInterpRunStream, for content read into a page's list: an operator
// that fails, or a token that cannot be read, is passed over with what it
// left on the stacks, the page is marked incomplete and the run goes on
// after it. Only a failure that ends all further reading stops the run
// (fpContentReadingEnded). The run has a budget of kPageRunLimits, within
// any budget running already. 0, the rewind's error or that failure.
int fpInterpRunStreamRecovering(FPPage* page, FPStream* stream);

// 1 when `rc`, the result of a content run, ended all further reading: 4,
// the running budget spent, or the current page's forms past kPageFormLimit.
int fpContentReadingEnded(FPDoc* doc, int rc);

// Drops what a content run left on the stacks: operands, and the array,
// dictionary or procedure it was inside.
void fpContentDropLeftovers(FPDoc* doc);

// Counts one form drawn on `page`: 0, or error 28 "Too many forms drawn on
// one page" past kPageFormLimit.
int fpContentCountForm(FPPage* page);
