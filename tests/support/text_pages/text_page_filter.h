#pragma once
// Which pages the comparison of text with poppler holds to: upright pages
// without annotations (poppler hides them, widgets are in our display
// lists) that show text and nothing else that is drawn later (images,
// patterns, shadings, calibrated colours).
#include "doc/page/page.h"

namespace folvo::test {

bool textPageToCompare(FPPage* page);

// Pages whose reading order is compared with poppler's: any that shows
// text and has no annotation other than links (poppler writes the text of
// annotations and fields, which the page's content lacks); pictures and a
// turned page are read as the rest.
bool readingPageToCompare(FPPage* page);

}  // namespace folvo::test
