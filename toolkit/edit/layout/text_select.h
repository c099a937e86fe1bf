#pragma once
// Text-layout selections: runs of characters of one story, held by their
// first and last character nodes so that they survive edits that move
// characters between lines. Made by nodes, positions, word, line,
// paragraph, galley or story; read, walked, copied, cut, deleted and filled
// with text. A selection is a heap block the holder frees with free().
#include <cstdint>

#include "edit/layout/tline.h"

struct FPFont;

struct TLSelect {
  TLine* line;     // a line of the story; after normalising, the start's
  VisObj* start;   // first character
  VisObj* end;     // last character (inclusive)
};

// Nodes copied out of a story: characters in order, a null entry for a
// word separator; `clone` 1 when inserting must copy them.
struct TLNodeList {
  int32_t count;
  int32_t clone;
  VisObj** nodes;  // heap, owned by the list
};

// Between two nodes in story order (either order); a soft hyphen at either
// end steps outwards. Null with error 19 "Cannot reach start/end of
// selection" when the story does not hold both, or error 4.
TLSelect* fpTLCreateSelection(TLine* line, VisObj* a, VisObj* b);
TLSelect* fpTLSelectDup(const TLSelect* selection);
// Between the characters at two positions. When the second lies before the
// first (a selection dragged backwards from an anchor to the character
// before the caret) the two ends move inward by one character unless they
// are neighbours, so that exactly the characters between caret and anchor
// are selected.
TLSelect* fpTLSelectFromPositions(TLine* startLine, int32_t startIndex, TLine* endLine, int32_t endIndex);
TLSelect* fpTLSelectParagraph(TLine* line);
TLSelect* fpTLSelectGalley(TLine* line);
TLSelect* fpTLSelectStory(TLine* line);
// Makes the selection cover n characters from the one at (line, index),
// fewer when the story ends first; n = 0 covers the `index` characters
// before the position, from the line's start. 1, or 0 (selection
// unchanged) when that holds no character.
int fpTLSelectSetFromCount(TLSelect* selection, TLine* line, int32_t index, int32_t n);
TLSelect* fpTLSelectWordAt(TLine* line, int32_t index);
TLSelect* fpTLSelectLine(TLine* line);

// The start's line and index; the position after the end character.
int fpTLSelectGetStart(TLSelect* selection, TLine** line, int32_t* index);
int fpTLSelectGetEnd(TLSelect* selection, TLine** line, int32_t* index);
int32_t fpTLSelectCountChars(TLSelect* selection);
int fpTLSelectHasNode(TLSelect* selection, const VisObj* node);
// A new heap text of the characters (soft hyphens left out); null with error 4.
char16_t* fpTLSelectGetText(TLSelect* selection);

typedef int (*TLCharVisit)(VisObj* node, TLine* line, void* user);
// Calls `visit` for each character from start to end; a non-zero result
// stops the walk and is returned.
int fpTLSelectForEachChar(TLSelect* selection, TLCharVisit visit, void* user);

// The selected nodes without soft hyphens, a separator after each line but
// the last that does not end in a blank, hyphen or control character.
// Null with error 4. fpTLNodeListFree frees the list.
TLNodeList* fpTLCopy(TLSelect* selection);
TLNodeList* fpTLCut(TLSelect* selection);
void fpTLNodeListKeepNodes(TLNodeList* list);
void fpTLNodeListFree(TLNodeList* list);
// The list as text: a separator a space, a paragraph end or forced break
// CR LF, other control characters nothing. Null with error 4.
char16_t* fpTLNodeListToText(TLNodeList* list);

// Takes the selected characters out of their lines and the page. 0.
int fpTLSelectDeleteText(TLSelect* selection);
// Inserts the list's nodes at a position (copies when the list clones).
// 0 or error 4.
int fpTLInsertNodes(TLine* line, int32_t index, TLNodeList* list);
// Inserts the text one character at a time: CR LF one paragraph end, a
// lone CR a forced break, a tab a space, each recorded for undo as a typed
// character, in `font` (null: the font before the position) at `size`.
// The number inserted; -1 on failure: error 24 without a line or text, 19
// "Array index out of bounds" for an index outside 0 to the line's count.
int32_t fpTLInsertText(TLine* line, int32_t index, const char16_t* text, FPFont* font, float size);

// Control characters of the whole story shown (mode 0) or hidden (mode 3).
void fpTLShowControlChars(TLine* line);
TLine* fpTLHideControlChars(TLine* line);
