#pragma once
// Text moved between galleys: the characters of a run of lines cut and put
// at the start of another line.
#include <cstdint>
#include <vector>

#include "edit/layout/tline.h"

// Whether the line belongs to the galley's run.
inline bool tlInGalley(const TextGalley* galley, const TLine* line) { return line && line->galley == galley; }

// The last line with characters from `from` through `last`; null when none.
TLine* tlLastTextLine(TLine* from, TLine* last);
// Cuts the text of the lines from `from` through `last` and inserts it at
// the start of `target`, after opening `slots` empty lines there (the
// text from `target` on moving down). 0 (also when the lines hold no
// text) or the error of the cut, the opening or the insert.
int tlMoveTextToStart(TLine* from, TLine* last, TLine* target, int32_t slots);

// A run of consecutive story lines in one galley, on the page of its lines.
struct GalleyRun {
  TextGalley* galley;
  FPPage* page;
};
// The runs of the story of `line` in story order (a galley once per run).
std::vector<GalleyRun> tlStoryGalleyRuns(TLine* line);
