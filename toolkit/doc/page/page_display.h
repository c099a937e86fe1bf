#pragma once
// The page's display list as its users ask for it: parsed on first use.
#include <cstdint>

#include "doc/page/page_record.h"

// The first node of the page's list (null for an empty list or a null
// page), parsing the page first when needed. `*errorOut` (when not null)
// receives the parse's result; a successful parse clears the error status.
// The nodes belong to the page.
VisObj* fpPageGetVisList(FPPage* page, int* errorOut);

// A new array (tag "fpPageGetVisObjects", freed by the caller) of the
// page's nodes that no galley represents, and their count in `*countOut`,
// after parsing the page. Null when the parse fails (its error set), with
// error 4 when memory runs out, or for an empty list (count 0, the error
// status cleared).
VisObj** fpPageCollectVisObjects(FPPage* page, int32_t* countOut);

// The number of text nodes not in the control font, after parsing the page;
// `*drawnOut` (when not null) receives how many of them are drawn (a render
// mode other than 3, or mode 3 marked invisible). -1 when the parse fails.
int32_t fpPageCountTextObjects(FPPage* page, int32_t* drawnOut);
