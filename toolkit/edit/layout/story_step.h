#pragma once
// A step over a story's text whose undo puts the story's pages back as
// they stood, where laying the text out again would not give the same
// lines (a paste, a size change, a frame resized, typing that flows on
// into the next frame).
#include <vector>

#include "edit/layout/tline.h"

// The galleys of the story from `first`, each once, in story order.
std::vector<TextGalley*> tlStoryGalleys(TLine* first);
// The pages those galleys stand on, each once.
std::vector<FPPage*> tlGalleyPages(const std::vector<TextGalley*>& galleys);

// 1 when the story of `line` runs through more than one galley.
int fpTLStoryIsLinked(TLine* line);

// Runs `change(data)` as one step over the story of `line`
// (fpTLUndoAroundTextStep over the story's pages). 0 or the error.
int fpTLStoryStep(TLine* line, int (*change)(void*), void* data);

// Gives the galley the box (page space) and re-flows its story, one step
// whose undo puts the story's pages back as they stood: laid out again, the
// lines handed on to the next galley and back would not come back the same.
// 0 or the resize's or re-flow's error.
int fpTLSetGalleyBox(TextGalley* galley, const FPRect* box);

// The same for a callable: `change()`.
template <typename Change>
int fpTLStoryStep(TLine* line, const Change& change) {
  int (*run)(void*) = [](void* data) { return (*static_cast<const Change*>(data))(); };
  return fpTLStoryStep(line, run, const_cast<void*>(static_cast<const void*>(&change)));
}
