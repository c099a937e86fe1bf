#pragma once
// Page ranges: texts such as "1-3,7,10-#" naming pages by number from 1,
// "#" standing for the last page of whatever document the range is applied
// to. A PageRange is a plain value: declare it, zero it and pass it by
// pointer; nothing here allocates.
#include <cstddef>
#include <cstdint>

constexpr int kPageRangeParts = 50;
// The pairs pageRangeParse stores at most; pageRangeAdd stops one below
// kPageRangeParts.
constexpr int kPageRangeParsedParts = 24;
// A component of this many characters or more is refused.
constexpr std::size_t kPageRangeComponentMax = 99;
// Stands for the last page in `first` or `last`; a `last` of this or more
// reaches to the last page.
constexpr int32_t kPageRangeLastPage = 1000000;

struct PageRangePart {
  int32_t first;  // 0-based
  int32_t last;
};

struct PageRange {
  PageRangePart parts[kPageRangeParts];  // in the order given
  int32_t count;
  int32_t min;  // the smallest first the parser saw (starts at kPageRangeLastPage)
  int32_t max;  // the largest last the parser saw (starts at 0)
};

// Parses the comma-separated components of `text` into `range` (count, min
// and max reset first). 0, or error 1 "Range too complex" for a component
// of kPageRangeComponentMax characters or more or a component beyond
// kPageRangeParsedParts, or pageRangeParsePart's error; the pairs stored
// before a failure stay. A null range or text gives error 24.
int pageRangeParse(PageRange* range, const char* text);

// One component: "-1" is every page, "#" (anything after it ignored) the
// last page, "n" page n, "n-m" pages n to m, "n-#" page n to the last page;
// white space around the numbers is allowed, and an empty component gives
// the pair (-1, -1), which holds no page. Numbers beyond a billion count as
// a billion. 0, or error 12 "Invalid range component '%s'\n" naming it.
int pageRangeParsePart(int32_t* first, const char* text, int32_t* last);

// Appends the pair. 0, or error 28 "Too many parts to range" (nothing
// changed) when kPageRangeParts - 1 pairs are present already. Min and max
// are left as they are.
int pageRangeAdd(PageRange* range, int32_t first, int32_t last);

// The range as text ("1,5-#") in `text`, which holds `size` bytes and is
// always terminated. 0, or error 1 "Range too complex" when the text does
// not fit (what fitted stays).
int pageRangeToText(char* text, std::size_t size, const PageRange* range);

// 1 when some pair holds page `index` of a document of `pageCount` pages
// (the last-page value standing for page pageCount - 1); 0 otherwise, also
// for an index outside the document.
int pageRangeContains(int32_t index, int32_t pageCount, const PageRange* range);

// last - first + 1 of pair i as stored (clamped to the 32-bit range), its
// first and its last; -1 for an index outside 0 to count - 1.
int32_t pageRangePartCount(const PageRange* range, int32_t i);
int32_t pageRangePartFirst(const PageRange* range, int32_t i);
int32_t pageRangePartLast(const PageRange* range, int32_t i);

// The pages of a document of `pageCount` pages that the range holds, part
// by part in the order given, each page once (where parts overlap, the
// first part that holds it places it); a span whose first lies after its
// last holds nothing. At most `capacity` indices go to `pages`; returns how
// many. pageCount entries always suffice.
int32_t pageRangeCollect(const PageRange* range, int32_t pageCount, int32_t* pages, int32_t capacity);

// Whether the range names pages of a document of `pageCount` pages as a
// command that acts on them expects: every part holds at least one page
// (none is reversed or empty) and lies inside the document, and with
// `once` no page is named twice. 0, or error 19 "Invalid page range - %d,
// %d" with the first offending part's bounds (from 0, the last-page value
// resolved).
int pageRangeCheck(const PageRange* range, int32_t pageCount, int once);
