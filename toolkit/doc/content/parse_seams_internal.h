#pragma once
// The editing engine's text passes the parse runs after a page's list is
// built (doc/content/text_run_hooks.h): each answers 0 without the engine.
#include "doc/page/page_record.h"

// The split of a parsed page's text nodes at the gap markers
// (fpPageSplitTextAtMarkers), and the join of neighbouring text into runs
// (fpPageJoinTextRuns).
int parseSeamSplitTextRuns(FPPage* page);
int parseSeamJoinTextRuns(FPPage* page);
