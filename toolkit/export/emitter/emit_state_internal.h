#pragma once
// What the emitter keeps while it writes a page.
#include <vector>

#include "core/geometry/geometry_types.h"
#include "export/emitter/emitter.h"

struct LayoutLine;
struct Story;

struct EmitState {
  TRVPage* page;
  TRVStyle* style;
  LayoutLine* outputLine;  // the last line written on the page; null: none yet
  DItem* lastGalley;       // the galley that holds it
  std::vector<int> writtenZones;
};

// Set by the table writer on the first line of a cell.
constexpr uint32_t kLineCellStart = 0x2000000;

// The opening or closing text of a role, unless the role is plain: 0 or
// the error.
int writeEntityText(EmitState* state, int role, bool opening);


// Writes one entry of a zone's walk by its kind.
int emitItem(EmitState* state, DItem* item);

// Writes a picture item once: the style's picture section in the scope of
// the picture (nothing for a style without one, the text styles), inside
// the link covering it and after the anchors before it.
int emitPicture(EmitState* state, DItem* picture);

// Writes a galley with the page state of `state`.
int emitGalley(EmitState* state, DItem* galley);

// The style's line-end text written `count` times: 0 or the error.
int writeLineEnds(EmitState* state, int count);

// Blank lines between two galleys written one after the other, and between
// two lines of a galley that start paragraphs.
int writeGalleyGap(EmitState* state, DItem* previous, DItem* next);
int writeParagraphGap(EmitState* state, const LayoutLine* previous, const LayoutLine* next);


// Writes a story once through the "Story" scheme; the items of roles the
// scheme does not name follow it. 0 or the first error.
int emitStory(EmitState* state, Story* story);
// The story a galley is a headline or a text galley of; null.
Story* storyOfGalley(DItem* galley);
// While a zone of `page` is written through `style`: the emitter's state,
// which the writers of single items (the scheme's role macros, a table's
// writer) take up so that the page's gaps and sections go on; else null.
EmitState* currentEmitState(const TRVPage* page, const TRVStyle* style);

// Makes `state` the current one for its lifetime.
class ScopedEmitState {
 public:
  explicit ScopedEmitState(EmitState* state);
  ~ScopedEmitState();
  ScopedEmitState(const ScopedEmitState&) = delete;
  ScopedEmitState& operator=(const ScopedEmitState&) = delete;

 private:
  EmitState* previous_;
};

// The state a single item is written with: the current one of its page and
// style, or else one of its own, made current while it is written.
struct ItemEmitState {
  ItemEmitState(TRVPage* page, TRVStyle* style);
  EmitState own;
  EmitState* state;
  ScopedEmitState current;
};
