#pragma once
// The state that reading content keeps on a page and its document besides
// the nodes it appends. A run nested in another (a form drawn by Do, a
// Type 3 glyph, a stream read into a list of its own, the writer drawing a
// form's members) saves all of it on entry and puts it back on leaving, so
// that nothing the outer run goes on with is left changed by the inner one:
// a path or clip it left pending, a text object or marked content it left
// open, its change tag, its leftover operands or brackets. Inside, the
// floors of the graphics-state and operand stacks are raised, so the inner
// run can neither pop nor overwrite what the outer one saved or pushed.
#include <cstdint>

#include "doc/content/gstate.h"
#include "core/geometry/path_op.h"
#include "doc/page/page_record.h"

struct ParseState {
  // The list being built and the arena it is built in.
  VisObj* first;
  VisObj* tail;
  VisObj* blockMark;
  TRVChain* chain;
  uint8_t parsed;
  uint8_t incomplete;
  // The graphics state and the path under construction. The states saved
  // below the depth are not copied: the raised floor keeps them.
  GState gstate;
  int32_t gstateDepth;
  int32_t gstateFloor;
  PathOp pathHead;
  PathOp* pathTail;
  uint8_t subpathOpen;
  uint8_t clipNext;
  int32_t formResourcesTop;
  int16_t changeId;
  // The document's reading state.
  FPPage* currentPage;
  TRVChain* currentChain;
  int32_t opTop;
  int32_t opFloor;
  int32_t procDepth;
  int32_t arrayLevel;
  int32_t dictLevel;
  int32_t compatDepth;
  int32_t tagTop;
  FPDict** extGList;
  int32_t extGLast;
};

// What fpParseStateLeave puts back.
enum ParseRestore : uint8_t {
  kRestoreAll = 0,
  // All but the list: the nodes a form appended stay, and so does the
  // page's incomplete mark when part of the form could not be read.
  kRestoreAllButList = 1,
};

// Saves the state into `state` and raises the two floors to the stack tops.
void fpParseStateEnter(FPPage* page, ParseState* state);
// Puts back what fpParseStateEnter saved.
void fpParseStateLeave(FPPage* page, const ParseState* state, ParseRestore what);

// Starts a run into a list of its own in `chain`, which is emptied: the
// page counts as parsed, the list and the path are empty, no text object is
// open, the graphics state is fresh from the page's base matrix and the
// states saved so far lie below the floor. Enter first.
void fpParseStateStartList(FPPage* page, TRVChain* chain);
