#pragma once
// The pieces of an exploded page that stand for the glyphs of analysed words.
#include <memory>
#include <unordered_map>
#include <vector>

struct DItem;
struct FPPage;
struct LayoutLine;
struct TLine;
struct TLPageExplosion;
struct VisObj;
struct WordRec;

// The page's text exploded into single-glyph pieces, with the order of the
// source text nodes as the analysis saw it (a word may run on into the next
// text node, which the explosion takes out of the list).
struct LayoutPieces {
  TLPageExplosion* explosion = nullptr;
  std::unordered_map<const VisObj*, const VisObj*> nextText;
  LayoutPieces() = default;
  ~LayoutPieces();
  LayoutPieces(const LayoutPieces&) = delete;
  LayoutPieces& operator=(const LayoutPieces&) = delete;
};

// Explodes the page's text; null with the error.
std::unique_ptr<LayoutPieces> layoutPiecesOfPage(FPPage* page);

// The pieces of the line's words in order, the source's own glyphs between
// two words (its blanks) or a null entry for a gap without any.
std::vector<VisObj*> linePieces(const LayoutLine* line, const LayoutPieces* pieces);
// The pieces of one word.
std::vector<VisObj*> wordPieces(const WordRec& word, const LayoutPieces* pieces);

// The stories of galleys the analysis chained from one column into the
// next joined into one story, in chain order; a galley the chain goes on
// to below keeps its own. `stories` holds the first line of each galley's
// own story. 0 or the error.
int linkChainedStories(const std::unordered_map<const DItem*, TLine*>& stories);
// The right edge (upright) of the paragraph's analysed lines.
float paraRightEdge(const LayoutLine* para);
// Whether the writer broke the paragraph after `line` by intent (the line
// builder's heading, list-item, paragraph or cell break; a tab stop in
// either line; a list item, or a change of size, after it; room left at its
// end for the next line's first word): the lines are then two paragraphs.
bool endsParagraphByIntent(const LayoutLine* line, const LayoutLine* next, float right);
// A part of an analysed paragraph ending with `last` made a paragraph of its
// own, styled as fpTLStyleLayoutPara styles a whole one but left in the
// order its lines were built (the whole paragraph is put in reading order
// when it ends). The story's first line; null with the error set.
TLine* styleLayoutParaPart(LayoutLine* para, TLine* last);
