#pragma once
// The pieces of an exploded page that stand for the glyphs of analysed words.
#include <vector>

struct LayoutLine;
struct TLPageExplosion;
struct VisObj;
struct WordRec;

// The pieces of the line's words in order, the source's own glyphs between
// two words (its blanks) or a null entry for a gap without any.
std::vector<VisObj*> linePieces(const LayoutLine* line, const TLPageExplosion* explosion);
// The pieces of one word.
std::vector<VisObj*> wordPieces(const WordRec& word, const TLPageExplosion* explosion);
