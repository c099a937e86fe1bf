#pragma once
// The page's text as the `lines` sub-command holds it, shared with the
// sub-commands that edit that text.
#include <vector>

#include "analysis/layout/layout_page.h"
#include "edit/layout/tline.h"

struct ProbeGalley {
  TLine* first;
  std::vector<TLine*> paraLasts;  // the last line of each paragraph, in order
};

// The page's analysed galleys made into galleys of text-layout lines of
// single-glyph characters: 0 or the error code.
int probeBuildGalleys(TRVPage* layoutPage, std::vector<ProbeGalley>* built);
// Prints the galley's lines, "<galley> <line> [x0 y0 x1 y1] size=<pt> <text>".
void probePrintGalleyLines(int galley, TLine* first);
