#pragma once
// The editing engine's text pieces, still being built elsewhere: each seam
// answers as the page stands without them (no text node is split or
// joined), so the parse runs every step in its final order; each is
// replaced by the real call once it exists.
#include "doc/page/page_record.h"

// The editing engine's split of a parsed page's text nodes into the pieces
// it edits (fpTextSplitRuns), and the join of continued pieces into runs
// (fpTextJoinRuns).
int parseSeamSplitTextRuns(FPPage* page);
int parseSeamJoinTextRuns(FPPage* page);
