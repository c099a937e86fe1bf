#pragma once
// The find record and the flattened text of the story being searched.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "doc/colour/colour_record.h"
#include "edit/layout/text_select.h"
#include "edit/layout/tline.h"

struct FPPage;
struct OutputMap;
struct TRVDoc;
struct TextGalley;

// One character of a story as searched: a glyph's Unicode text may hold
// several (a ligature), each a unit of its own.
struct FindUnit {
  VisObj* node;
  TLine* line;
  int32_t position;  // the glyph's character position in the story
  int16_t sub;       // the unit's place in the glyph's text
  int16_t subCount;  // how many units the glyph's text has
  char16_t text[12];  // the glyph's whole text, terminated
  char16_t code;     // this unit
};

struct FindFormat {
  std::string fontName;
  bool hasFill = false, hasStroke = false;
  FPColour fill{}, stroke{};
  bool notFilled = false, notStroked = false;
  float size = 0;
  bool any() const { return !fontName.empty() || hasFill || hasStroke || notFilled || notStroked || size > 0; }
};

// A story to search: its first line, which galley it stands for on which
// page, and which of its characters (by position, end excluded; -1: to
// its end).
struct FindSegment {
  TLine* story;
  int32_t page;
  int32_t storyNumber;
  int32_t from;
  int32_t to;
};

struct TRVFind {
  TRVDoc* doc = nullptr;
  std::u16string text;
  bool byFormat = false;  // no search text
  bool matchCase = false, wholeWord = false, wildcards = false;
  FindFormat format;
  bool evenOnly = false, oddOnly = false;
  OutputMap* ligatures = nullptr;

  // Where the search goes: the segments still to search, made page by page.
  int32_t page = 0, lastPage = -1;
  int pass = 0;  // 0: forwards from the start; 1: wrapped round to it; 2: done
  int32_t startPage = -1;
  VisObj* startNode = nullptr;
  VisObj* firstNode = nullptr;  // where the first page planned begins
  int32_t startPosition = 0;  // the starting character's place in its story
  TLine* startStory = nullptr;
  FPPage* heldPage = nullptr;
  int32_t passedPage = -1;  // the page this search read in and found nothing on: let go when it moves on
  int32_t readPage = -1;    // the last page this search read in itself
  bool keepsMatchedPages = true;  // the caller may hold a match's selection past the next call
  std::vector<FindSegment> pending;
  TLSelect* scope = nullptr;  // a scope search instead of pages

  // The segment being searched.
  std::vector<FindUnit> units;
  std::size_t cursor = 0, end = 0;
  // Added to the positions of the units from the cursor on: replacements
  // before them since they were read moved them by that.
  int32_t unitShift = 0;
  FindSegment segment{};
  bool searching = false;

  // The progress report: asked before each page, it may cancel.
  TRVFindProgress progress = nullptr;
  void* progressData = nullptr;
  bool cancelled = false;
  int spinner = 0;
  long long spunAt = 0;  // milliseconds of the last spinner move

  // The last match.
  int32_t matchCount = 0;
  int32_t matchPage = -1, matchStory = 0, matchStart = 0, matchEnd = 0;
  std::u16string prefix, suffix;

  // While Replace All runs (one undo group for all its replacements): the
  // paragraphs whose state before it is saved for its undo already.
  bool replacingAll = false;
  std::unordered_set<const TLine*> savedParagraphs;
  // Replace All lays out a story once its replacements there are made, not
  // at each of them: the story that owes that re-flow (null: none), the
  // page its matches were found on, and its last replacement.
  TLine* owedStory = nullptr;
  int32_t owedPage = -1;
  TLSelect owedMatch{};
};

// The next match among the segments planned (a scope, or a page's
// stories); null when they are searched through.
TLSelect* trvFindInScope(TRVFind* find);
// The next match, planning page after page (and the wrap round to the
// start) as the segments run out; null when the search is over.
TLSelect* trvFindInPages(TRVFind* find);
// False when the progress report cancels the search before `page`.
bool findReportProgress(TRVFind* find, int32_t page);
// Whether the character lies inside its page's crop box: the search reads
// no character outside it.
bool findOnPage(const VisObj* node, const FPPage* page);
// The character position of (line, index) in its story.
int32_t findStoryPosition(TLine* line, int32_t index);
// Story positions of a replacement: the characters [oldStart, oldEnd)
// replaced, `after` the position after the new ones.
struct FindReplaced {
  int32_t oldStart, oldEnd, after;
};
// After a replacement in `story`: the search goes on after the new
// characters, and the places it keeps in the story (what is left to
// search, where it started) move with the text. With the new text's last
// character at (`lastLine`, `lastIndex`) and the lines otherwise as they
// stood (not re-flowed), the characters read after it stay read.
void findAfterReplace(TRVFind* find, TLine* story, const FindReplaced& replaced, TLine* lastLine, int32_t lastIndex);
// The last unit of the glyph at (line, index), at story position
// `position`, into `*out`; false when the search reads none there.
bool findUnitAt(TRVFind* find, TLine* line, int32_t index, int32_t position, FindUnit* out);
// Reads the segment's units and searches them from its start.
void findLoadSegment(TRVFind* find, const FindSegment& segment);
// The units of the story from the line before the one holding character
// position `from` (0: its first line); control characters other than soft
// spaces end words as blanks do, and so does a line's end, unless a soft
// hyphen breaks a word there.
std::vector<FindUnit> findStoryUnits(TRVFind* find, TLine* story, int32_t from);
// The next match among units [cursor, end): its first and last unit
// (inclusive) in `*first`, `*last`; false when there is none.
bool findInUnits(TRVFind* find, std::size_t* first, std::size_t* last);
// The galleys of a page's stories in order, one per story, read into
// stories on first use; a page that was not modified stays so.
std::vector<TextGalley*> findPageStories(TRVFind* find, int32_t page);
