#pragma once
// Services of the content writer that belong to the editing engine, which
// is still being built elsewhere: text decorations. Each
// fails clearly (error 26 "... is not available yet") when there is work
// for it, so a page is never written without it, and answers 0 when the
// page holds none; each is replaced by the real call once its part exists.
#include "doc/page/page_record.h"

// The underline and strike-through paths of the page's text decorations,
// put into the list before the run `*first` up to `*last` is written
// (fpTDInstallDecorations), and taken out again (fpTDFreeDecorations).
int writerSeamInstallDecorations(FPPage* page, VisObj** first, VisObj** last);
void writerSeamFreeDecorations(FPPage* page);
