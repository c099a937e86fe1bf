#pragma once
// Galley chains: galleys whose text continues from one block to the next
// (the next column, below a picture, the next page) are linked through
// their chain-next and chain-previous fields; the export writes a chain as
// one flow and the story passes build stories on chains. This holds the
// tests on pairs of galleys, the linking of consecutive galleys, the
// paragraph continuation across a chain's galleys and the loop guard.
#include <cstdint>
#include <memory>

struct DItem;
struct TRVPage;

// Links consecutive galleys of the page's list that continue one another
// (nothing with "No Sorting"); a link that would close a loop is undone.
void linkGalleyChains(TRVPage* page);

// 1 when B may continue A, with the line-overlap code of the two in *code.
int galleysContinue(DItem* a, DItem* b, int* code);
// 1 when A and B differ too much in style to be one flow.
int galleysDiffer(DItem* a, DItem* b, int code);
// 1 when B may follow A in one chain: it continues A and does not differ.
int galleysMayChain(DItem* a, DItem* b);
// The continuation score of B after A's chain: 1 when it passes.
int continuationScore(DItem* a, DItem* b);
// 1 when a divider lies between the two galleys' centres.
int galleysSeparatedByRule(DItem* a, DItem* b);
// The gap between the two rectangles in sizes of B's first line, rounded.
int galleyDistanceRatio(DItem* a, DItem* b);
// 1 when a galley, picture, table or form field stands between A's last
// paragraph and B's first.
int obstacleBetween(TRVPage* page, DItem* a, DItem* b);

struct ObstacleIndex;
// While one lives, the obstacle tests of its page look the items up in an
// index of their reading rectangles made once, rather than walking all of
// them: for the passes that test many pairs of galleys and move none (a
// table box makes a galley of every cell).
class ObstacleScope {
 public:
  explicit ObstacleScope(TRVPage* page);
  ~ObstacleScope();
  ObstacleScope(const ObstacleScope&) = delete;
  ObstacleScope& operator=(const ObstacleScope&) = delete;

 private:
  friend int obstacleBetween(TRVPage* page, DItem* a, DItem* b);
  ObstacleScope* outer_;
  std::unique_ptr<ObstacleIndex> index_;
};

// 1 for running text; 0 for a heading-only, blank or absorbed galley. A
// galley of heading paragraphs longer than MaxWordsInHeading is body text:
// its heading fonts are demoted and the page asks for another pass.
int galleyIsBody(DItem* galley);
// 1 when every line holds only spaces and separators.
int galleyAllBlank(DItem* galley);
// 1 for a heading: a heading role, or no body text set throughout in its
// first line's font above 1.05 times the document's body size.
int galleyIsHeading(DItem* galley);

// 1 when following the chain from the galley (either way) comes back to it.
int chainHasLoop(DItem* galley);

// With "SpanGalleys": whether each chained galley's first paragraph
// continues the last paragraph of the galley before it.
void markContinuations(TRVPage* page);

// Limits of chain walks: a chain holds each galley once, so no walk goes
// further than the page's galleys.
int chainLength(DItem* galley);
DItem* chainHead(DItem* galley);
DItem* chainTail(DItem* galley);
// Links A -> B (B's old previous and A's old next let go); undoes it and
// returns 0 when the chain then has a loop.
int linkGalleys(DItem* a, DItem* b);
// 1 when B lies below A and another galley, picture or table stands in the
// gap between them: text running down a column does not pass over it.
int chainSkipsOver(DItem* a, DItem* b);
