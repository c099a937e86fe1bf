#pragma once
// Moving lines of a story and their text.
#include <cstdint>

#include "edit/layout/tline.h"

// Moves the line's characters, origin and baseline by (dx, dy) in upright
// space and updates its box.
void fpTLLineShift(TLine* line, float dx, float dy);
// The undo of a move: the lines from `first` up to `stop` (null: the end
// of its galley) go back by dy; those not marked as kept (their places
// were just put back by the record made with the move) only take their
// origins and baselines back.
void fpTLLinesMoveBack(TLine* first, TLine* stop, float dy);
// The undo of a lines-kept record: the lines are marked as not kept.
void fpTLLinesKeptUndone(TLine* const* lines, int32_t count);
// Shifts the line and the following lines of its galley by dy, marking
// each modified and changed.
void fpTLGalleyShiftLines(TLine* first, float dy);
// Moves the source's characters into the target's slot (its left limit on
// its baseline); an empty source empties the target. 0 or error 4.
int fpTLLineMoveText(TLine* source, TLine* target);
// Moves the source's characters to the target's end, placed on from its
// last character (into its slot when it has none). 0 or error 4.
int fpTLLineAppendText(TLine* source, TLine* target);
// Opens n empty slots from the line on: the text of it and of every later
// line moves n lines down, lines appended at the story's end as needed.
// 0 or error 4.
int fpTLShiftLinesDown(TLine* line, int32_t n);
// Moves the text of `source` and of every later line up into the slots as
// far above as `target` is (one fpTLLineMoveText per line). 0 or error 4.
int fpTLPullLinesUp(TLine* source, TLine* target);
// Fills an empty line with the text of the next line that has characters,
// pulling the rest of the story up; a last line is just emptied. The lines
// passed get laid out again. 0 or error 4.
int fpTLLineDropEmpty(TLine* line);
// Places the line from its first character with every rise taken as 0 (the
// rise values kept) and updates its box.
void fpTLPlaceWithoutRise(TLine* line);

// The text after a paragraph in its galley, as it stood before the
// paragraph is laid out anew.
struct TLFollower {
  TLine* line;  // the first line after the paragraph in its galley with characters, or null
  float gap;    // the paragraph's last baseline less that line's
};
TLFollower fpTLFollowerOf(TLine* paraLast);
// Pushes down what the paragraph ending at `paraLast`, as laid out, must
// push: the follower so far that it stands no nearer `paraLast` than it
// stood or than its leading asks, whichever is less, and each later line
// of the galley as far as the line above it then asks, a wider gap taking
// the push up. A paragraph that ends higher pulls nothing up. Each run of
// lines moved by one distance is recorded, the places of lines moved for
// the first time kept for undo (put back exactly), their redraw
// rectangles grow and they are marked modified; their changed flags stay
// as they are, so that no re-flow lays them out again. Nothing while undo
// recording is suspended: an undo puts them back by those records.
void fpTLKeepFollower(const TLFollower& follower, TLine* paraLast);
