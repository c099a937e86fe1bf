#pragma once
// Line splits and paragraph breaks: while lines are built a line with a
// wide gap (tabular text, two columns run together) is split in two; after
// galleys are built, passes set, clear and act on the paragraph-break and
// held-break bits of lines (breaks the input map holds, small indents,
// indented continuations, list items, speech marks, short lines) and
// finally split paragraphs at the breaks left inside them.

struct DItem;
struct LayoutLine;
struct TRVPage;

// Splits the page's current line at wide gaps ("Split Lines"; on a page of
// several columns, or always with "Layout"): 0 or error 4. A gappy line
// left whole holds the line breaks around it instead (a table's row stays
// a row).
int splitGappyLine(TRVPage* page);
// Where the line splits: the index of the word after the wide gap, or -1.
int gappySplitPosition(TRVPage* page, const LayoutLine* line);
// Moves the words from `index` on into `fresh` (a zeroed line).
void splitLine(LayoutLine* line, LayoutLine* fresh, int index);

// The paragraph-break passes, in the order the story pass runs them.
void dropSmallIndents(TRVPage* page);
void mergeIndentedParagraphs(TRVPage* page);
void heldLineBreaks(TRVPage* page);
void listLineBreaks(TRVPage* page);
void shortLineBreaks(TRVPage* page);
int splitAtInnerBreaks(TRVPage* page);
void joinIndentedContinuations(TRVPage* page);
void speechMarkBreaks(TRVPage* page);
// All of them in that order: 0 or error 4.
int paragraphBreakPasses(TRVPage* page);

// 1 when the chain's lines are indented on both sides by 3 or more on
// average and none on one side only.
int lineIsCentred(const LayoutLine* first);
// The width of the line's first word (up to its first space), the line's
// width when it has none.
float lineFirstWordWidth(const LayoutLine* line);
