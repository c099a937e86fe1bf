#pragma once
// Steps of reading a page whose parts are still being built elsewhere: the
// editing engine's text pieces, the image-strip merge and form-field
// widgets. Each seam answers as the page stands without that part (no text
// piece, no strip, no widget is made yet), so the parse runs every step in
// its final order; each is replaced by the real call once its part exists.
#include "doc/page_record.h"

// The editing engine's split of a parsed page's text nodes into the pieces
// it edits, and the join of continued pieces into runs.
int parseSeamSplitTextRuns(FPPage* page);
int parseSeamJoinTextRuns(FPPage* page);

// The strip-merge switch (off) and the merge of image strips.
int parseSeamMergeImageStripsOn();
int parseSeamMergeImageStrips(FPPage* page);

// Places the appearances of the page's form-field widgets after its content.
int parseSeamAddWidgets(FPPage* page);
