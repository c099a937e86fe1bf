#pragma once
// Running a form XObject's content into a page's display list.
#include "core/objects/object.h"
#include "core/filters/stream_record.h"
#include "doc/page/page_record.h"

// What Do does with a form: saves the state, applies the form's /Matrix,
// runs its content between a FormStart (named `name`, with `widget` and
// `appearance` as its widget annotation and /AP dictionary, null for a
// plain form) and a FormEnd with the form's dictionary on the page's
// form-resources stack, and restores the state. The content run's result;
// error 20 "Too many nested forms" when the stack is full, or the save's.
int fpFormRun(FPPage* page, FPName* name, FPStream* stream, FPDict* widget, FPDict* appearance);
