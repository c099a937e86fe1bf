#pragma once
// The page that content operators act on: the document's current page.
#include "doc/page/page_record.h"

// The document's current page. Null with error 27 "No page for content
// operator '%s'" (naming the operator) when there is none.
FPPage* fpContentPage(FPDoc* doc, const char* opName);
