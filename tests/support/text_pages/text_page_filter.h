#pragma once
// Which pages the comparison of text with poppler holds to: upright pages
// without annotations (poppler hides them, widgets are in our display
// lists) that show text and nothing else that is drawn later (images,
// patterns, shadings, calibrated colours).
#include "doc/page/page.h"

namespace folvo::test {

bool textPageToCompare(FPPage* page);

}  // namespace folvo::test
