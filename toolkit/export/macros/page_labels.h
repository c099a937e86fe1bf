#pragma once
// The document's own page labels (the catalog's "PageLabels" number tree):
// the label dictionary that covers a page and the label it gives.
#include <cstdint>
#include <string>

struct FPObj;
struct TRVPage;

// The label dictionary of the tree entry covering the page's index and the
// first page index of its range; null (no error) when the document has no
// tree or no entry covers the page.
FPObj* pageLabelFind(TRVPage* page, int32_t* rangeStart);

// The label of page `index` in the range starting at `rangeStart`: the
// prefix ("P", its bytes one character each) and the number St + (index -
// rangeStart) in the style "S" names by its first letter (D decimal, R and
// r Roman numerals, A and a letters); no number without a known style.
std::u16string pageLabelFormat(FPObj* label, int32_t rangeStart, int32_t index);

// 1 A, 26 Z, 27 AA, 28 BB, 53 AAA; empty below 1.
std::string letterLabel(int32_t n);
// The Roman numeral of n in small letters, thousands and above as the
// larger letters of the pattern (6000 VI, 4000 mmmm); a minus sign adds
// nothing.
std::string romanNumeral(int32_t n);
