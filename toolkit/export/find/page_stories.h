#pragma once
// A page's text as the editing engine holds it, built from the content
// analysis: the words of each analysed line become a text-layout line of
// single-glyph character nodes, the lines of each analysed galley one
// story in one galley.
#include <vector>

struct TLine;
struct TRVPage;
struct TextGalley;

// A story built from an analysed galley: its first line and the last line
// of each of its paragraphs, in order.
struct PageStory {
  TLine* first;
  std::vector<TLine*> paraLasts;
};

// Analyses the page and builds its stories, unless its page record has
// galleys already; each story built is added to `built` when given. 0 or
// the error code.
int trvPageBuildStories(TRVPage* layoutPage, std::vector<PageStory>* built = nullptr);

// trvPageBuildStories for reading: the page and its document stay
// unmodified when they were (reading a page into stories is no edit).
int trvPageReadStories(TRVPage* layoutPage);

// The galleys of the page record in the order they were built (the page's
// own list runs newest first).
std::vector<TextGalley*> trvPageGalleysInOrder(const TRVPage* layoutPage);
