#pragma once
// Where a search runs (the Search Range dialog's choice): the current page,
// every page or a page span, with an even or odd page restriction, and the
// one-line description the Find & Replace window shows of it.
#include <string>

struct CPageRange {
  enum Range { kSelectedText = 0, kCurrentStory = 1, kCurrentPage = 2, kAllPages = 3, kPageSpan = 4 };
  enum Restriction { kEvenAndOdd = 0, kEvenOnly = 1, kOddOnly = 2 };

  std::string description = "All Pages";
  std::string fromText, toText;
  int range = kAllPages;
  int restriction = kEvenAndOdd;
  int pageCount = 0;

  // Before the dialog shows: a span keeps its numbers, otherwise the fields
  // show 1 and the page count.
  void Prepare(int count);
  // OK: false (after "Invalid page values") when a span is not 1 <= from
  // <= to <= the page count; else the description is rebuilt.
  bool Accept();
  void UpdateDescription();
  // The span's pages (from 1); false when they are not whole numbers.
  bool Span(int* from, int* to) const;
};
