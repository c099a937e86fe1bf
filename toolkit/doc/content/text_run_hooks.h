#pragma once
// The passes the editing engine runs over a page's text once the page is
// parsed: the split of text nodes at the content parser's gap markers, then
// the join of neighbouring text into runs. The engine registers them at its
// start; without it the parse leaves the text nodes as the content drew them.
#include "doc/page/page_record.h"

struct DocTextRunHooks {
  int (*splitAtMarkers)(FPPage* page);
  int (*joinRuns)(FPPage* page);
};

// Registers the passes (copied; null clears them).
void fpDocSetTextRunHooks(const DocTextRunHooks* hooks);
