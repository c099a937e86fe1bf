/*
 * Holds the search range as the dialog's typed text and turns it into numbers only when asked.
 * Prepare fills the fields, Accept checks them and rebuilds the description.
 */
#include "shell/find_range.h"

#include <charconv>

#include "shell/prompt.h"

namespace {

// The whole text must be used up: "12" passes, while "12a", " 12" and an empty text fail.
bool wholeNumber(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && at == end && !text.empty();
}

}  // namespace

void CPageRange::Prepare(int count) {
  pageCount = count;
  if (range == kPageSpan) return;
  fromText = "1";
  toText = std::to_string(count);
}

bool CPageRange::Span(int* from, int* to) const { return wholeNumber(fromText, from) && wholeNumber(toText, to); }

bool CPageRange::Accept() {
  int from = 0, to = 0;
  if (range == kPageSpan && (!Span(&from, &to) || from < 1 || to < from || to > pageCount)) {
    appPrompt().message({"Invalid page values", "Search Range", PromptIcon::None, PromptButtons::Ok});
    return false;
  }
  UpdateDescription();
  return true;
}

void CPageRange::UpdateDescription() {
  static const char* const kNames[] = {"Selected Text Only", "Current Story only", "Current Page Only", "All"};
  // A range outside the table that is not the span reads as "All".
  description = range == kPageSpan ? "Pages from " + fromText + " to " + toText : kNames[range < 0 || range > 3 ? 3 : range];
  // The other ranges ignore the even or odd restriction, so it is not described for them.
  if (range != kAllPages && range != kPageSpan) return;
  if (restriction == kEvenOnly) description += " Even Pages Only";
  if (restriction == kOddOnly) description += " Odd Pages Only";
}
