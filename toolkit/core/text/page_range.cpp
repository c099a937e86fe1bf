/*
 * Parses, prints and queries lists of page pairs that are numbered from 1 in text and from 0 in
 * memory. The last page, "#" in text, is stored as the symbolic value kPageRangeLastPage, because
 * the page count is not known when a text is parsed. pageRangeContains, pageRangeCollect and
 * pageRangeCheck turn it into an index through resolve, while the part accessors return the stored
 * values. Functions that read the parts limit the count through partCount, so a count out of
 * bounds does not lead outside the array.
 */
#include "core/text/page_range.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "core/base/error_status.h"

namespace {

// Page numbers beyond this are all the same to a range, and keep the
// arithmetic on them inside 32 bits.
constexpr int64_t kNumberLimit = 1000000000;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipBlanks(const char* text) {
  while (isBlank(*text)) ++text;
  return text;
}

// The integer at the start of `text` as atoi reads it (blanks, a sign,
// digits; nothing readable is 0), its size limited to kNumberLimit.
int32_t leadingInt(const char* text) {
  text = skipBlanks(text);
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  // Digits past the limit are consumed but no longer added, so `value` stays below ten times
  // kNumberLimit and cannot overflow: 99999999999 stops at 9999999999 and is then cut to the
  // limit.
  for (; isDigit(*text); ++text) value = value < kNumberLimit ? value * 10 + (*text - '0') : value;
  if (value > kNumberLimit) value = kNumberLimit;
  return static_cast<int32_t>(negative ? -value : value);
}

int partCount(const PageRange* range) {
  if (range->count < 0) return 0;
  return range->count > kPageRangeParts ? kPageRangeParts : range->count;
}

bool validPart(const PageRange* range, int32_t i) { return range && i >= 0 && i < partCount(range); }

// A pair's bounds with the last-page value resolved against `pageCount`.
PageRangePart resolve(const PageRangePart& part, int32_t pageCount) {
  // With 10 pages, "8-#" is stored as 7 and the symbolic value and resolves to 7 and 9. A `last`
  // above the symbolic value also means the last page, while `first` must equal it.
  return {part.first == kPageRangeLastPage ? pageCount - 1 : part.first,
          part.last >= kPageRangeLastPage ? pageCount - 1 : part.last};
}

// "#" for the last-page value, else the page number from 1.
void appendNumber(char* out, int32_t index) {
  if (index == kPageRangeLastPage) {
    std::strcat(out, "#");
    return;
  }
  char digits[16];
  // The addition is done in 64 bits because the largest 32-bit index plus 1 would overflow.
  auto result = std::to_chars(digits, digits + sizeof digits - 1, static_cast<int64_t>(index) + 1);
  *result.ptr = '\0';
  std::strcat(out, digits);
}

// The text of one pair (at most two numbers, a dash and a terminator).
void partText(const PageRangePart& part, char* out) {
  out[0] = '\0';
  if (part.first == kPageRangeLastPage && part.last == kPageRangeLastPage) {
    std::strcpy(out, "#");
    return;
  }
  // Equal bounds print as one number: 4 and 4 give "5", while 0 and the symbolic last page give
  // "1-#".
  if (part.first == part.last) {
    appendNumber(out, part.first);
    return;
  }
  char first[16];
  auto result = std::to_chars(first, first + sizeof first - 1, static_cast<int64_t>(part.first) + 1);
  *result.ptr = '\0';
  std::strcpy(out, first);
  std::strcat(out, "-");
  appendNumber(out, part.last);
}

}  // namespace

int pageRangeParsePart(int32_t* first, const char* text, int32_t* last) {
  if (!first || !last || !text) return trvSetError(kErrInvalidArgument, "pageRangeParsePart: no text");
  // The first unit that is neither digit nor blank decides between a single page, a pair and a
  // syntax error.
  const char* stop = text;
  while (isDigit(*stop) || isBlank(*stop)) ++stop;
  // "-1" stands for all pages. It has to be tested before the dash case, which would take its
  // minus sign for the dash of a pair.
  if (leadingInt(text) == -1) {
    *first = 0;
    *last = kPageRangeLastPage;
  } else if (*skipBlanks(text) == '#') {
    *first = *last = kPageRangeLastPage;
  } else if (*stop == '\0') {
    *first = *last = leadingInt(text) - 1;
  } else if (*stop == '-') {
    // "3-7" gives 2 and 6. A missing number reads as 0 and so becomes index -1, which is not
    // refused here but by pageRangeCheck.
    const char* rest = skipBlanks(stop + 1);
    *first = leadingInt(text) - 1;
    *last = *rest == '#' ? kPageRangeLastPage : leadingInt(rest) - 1;
  } else {
    return trvSetError(kErrSyntax, "Invalid range component '%s'\n", text);
  }
  return 0;
}

int pageRangeParse(PageRange* range, const char* text) {
  if (!range || !text) return trvSetError(kErrInvalidArgument, "pageRangeParse: no range or text");
  // `min` and `max` start at opposite ends so that the parts read below can move them. They are
  // not resolved: a part reaching to "#" brings the symbolic value into `max`.
  range->min = kPageRangeLastPage;
  range->max = 0;
  range->count = 0;
  for (const char* component = text;;) {
    const char* comma = std::strchr(component, ',');
    const std::size_t length = comma ? static_cast<std::size_t>(comma - component) : std::strlen(component);
    if (length >= kPageRangeComponentMax) return trvSetError(kErrBufferTooSmall, "Range too complex");
    char buffer[kPageRangeComponentMax];
    std::memcpy(buffer, component, length);
    buffer[length] = '\0';
    PageRangePart part{};
    // An error here leaves the parts read so far in the range, so after a failure its contents are
    // incomplete.
    if (int rc = pageRangeParsePart(&part.first, buffer, &part.last)) return rc;
    if (range->count >= kPageRangeParsedParts) return trvSetError(kErrBufferTooSmall, "Range too complex");
    range->parts[range->count++] = part;
    if (part.first < range->min) range->min = part.first;
    if (part.last > range->max) range->max = part.last;
    if (!comma) return 0;
    component = comma + 1;
  }
}

int pageRangeAdd(PageRange* range, int32_t first, int32_t last) {
  if (!range) return trvSetError(kErrInvalidArgument, "pageRangeAdd: no range");
  // One slot fewer than the array has is used. The bounds are stored unchecked, and `min` and
  // `max` stay as they were.
  if (range->count >= kPageRangeParts - 1 || range->count < 0) {
    return trvSetError(kErrLimitCheck, "Too many parts to range");
  }
  range->parts[range->count++] = {first, last};
  return 0;
}

int pageRangeToText(char* text, std::size_t size, const PageRange* range) {
  if (!text || size == 0 || !range) return trvSetError(kErrBufferTooSmall, "Range too complex");
  text[0] = '\0';
  std::size_t room = size;
  std::size_t used = 0;
  const int count = partCount(range);
  for (int i = 0; i < count; ++i) {
    char part[40];
    partText(range->parts[i], part);
    const std::size_t length = std::strlen(part);
    // The 2 covers a comma and the terminator and is asked for after the last part too, so the
    // text "5" needs a `size` of 3.
    if (room < length + 2) return trvSetError(kErrBufferTooSmall, "Range too complex");
    std::memcpy(text + used, part, length + 1);
    used += length;
    room -= length;
    if (i + 1 < count) {
      text[used++] = ',';
      text[used] = '\0';
      --room;
    }
  }
  return 0;
}

int pageRangeContains(int32_t index, int32_t pageCount, const PageRange* range) {
  if (!range || index < 0 || index >= pageCount) return 0;
  for (int i = 0; i < partCount(range); ++i) {
    const PageRangePart part = resolve(range->parts[i], pageCount);
    if (part.first <= index && index <= part.last) return 1;
  }
  return 0;
}

int32_t pageRangePartCount(const PageRange* range, int32_t i) {
  if (!validPart(range, i)) return -1;
  // Calculated in 64 bits and then clamped, as extreme bounds would overflow 32. A reversed pair
  // gives zero or less: 6 to 2 counts -3. The symbolic last page is not resolved, so such a count
  // says nothing about real pages.
  const int64_t count = static_cast<int64_t>(range->parts[i].last) - range->parts[i].first + 1;
  if (count > INT32_MAX) return INT32_MAX;
  return count < INT32_MIN ? INT32_MIN : static_cast<int32_t>(count);
}

int32_t pageRangePartFirst(const PageRange* range, int32_t i) {
  return validPart(range, i) ? range->parts[i].first : -1;
}

int32_t pageRangePartLast(const PageRange* range, int32_t i) {
  return validPart(range, i) ? range->parts[i].last : -1;
}

int32_t pageRangeCollect(const PageRange* range, int32_t pageCount, int32_t* pages, int32_t capacity) {
  if (!range || !pages || pageCount <= 0 || capacity <= 0) return 0;
  // One flag per page keeps each page to its first mention, in the order of the range: "5,1-5"
  // yields the indexes 4, 0, 1, 2, 3.
  std::vector<bool> taken(static_cast<std::size_t>(pageCount));
  int32_t found = 0;
  for (int i = 0; i < partCount(range) && found < capacity; ++i) {
    const PageRangePart part = resolve(range->parts[i], pageCount);
    // Bounds are clipped to the document, which also keeps the index into `taken` valid. Unlike in
    // pageRangeCheck, a part reaching too far still gives the pages that exist, and a reversed one
    // gives none.
    const int32_t first = part.first < 0 ? 0 : part.first;
    const int32_t last = part.last >= pageCount ? pageCount - 1 : part.last;
    for (int32_t page = first; page <= last && found < capacity; ++page) {
      if (taken[static_cast<std::size_t>(page)]) continue;
      taken[static_cast<std::size_t>(page)] = true;
      pages[found++] = page;
    }
  }
  return found;
}

int pageRangeCheck(const PageRange* range, int32_t pageCount, int once) {
  if (!range || partCount(range) == 0) return trvSetError(kErrOutOfRange, "Invalid page range - %d, %d", -1, -1);
  std::vector<bool> named(static_cast<std::size_t>(pageCount > 0 ? pageCount : 0));
  for (int i = 0; i < partCount(range); ++i) {
    const PageRangePart part = resolve(range->parts[i], pageCount);
    // The bounds are judged before the loop, whose !bad condition then keeps the index into
    // `named` within the document.
    bool bad = part.first < 0 || part.last < part.first || part.last >= pageCount;
    for (int32_t page = part.first; !bad && once && page <= part.last; ++page) {
      // With `once`, "1-3,3" fails at its second part, reported as 2, 2 because the message holds
      // resolved indexes from 0; without `once` it passes.
      bad = named[static_cast<std::size_t>(page)];
      named[static_cast<std::size_t>(page)] = true;
    }
    if (bad) return trvSetError(kErrOutOfRange, "Invalid page range - %d, %d", part.first, part.last);
  }
  return 0;
}
