/*
 * Keeps two parallel states for each field: the text as typed and the last size accepted. An edit
 * stores its text first and changes the sizes only once the text passes as a number that is large
 * enough, so the two can differ until the field is left. Sizes set by the code itself go through
 * ShowOne, which writes both together.
 */
#include "view/resize_page_rules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "core/text/istr_numeric.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

// Sizes below this are refused; typed values are compared with a little
// room so that "0.01" itself passes.
constexpr float kSmallestSize = 0.01f;
// The margin moves the real limit to 0.009, so float rounding of 0.01 cannot refuse it. The -1 of
// an empty text counts as too small.
bool tooSmall(float value) { return value + 0.001f < kSmallestSize; }

bool numeric(const std::string& text) {
  char16_t* wide = utf8toistrAlloc(text.c_str());
  const bool result = wide && istrIsNumeric(wide);
  std::free(wide);
  return result;
}

// The leading number of the text (0 without one), -1 for an empty text.
float readSize(const std::string& text) {
  if (text.empty()) return -1;
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  float value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

// Rounds away float noise: 49.99996 shows "50", while 33.333 shows "33.33".
std::string sizeText(float value) {
  if (value == -1) return {};
  char buffer[64];
  const float whole = std::round(value);
  const auto [end, error] = std::fabs(value - whole) < 0.0001f
                                ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole))
                                : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

void tell(int stringId) {
  trvSetError(kErrOutOfRange, "%s", loadStringA(stringId));
  appPrompt().message({loadStringA(stringId), loadStringA(kStrAppTitle), PromptIcon::Exclamation});
  trvClearError();
}

}  // namespace

ResizePageRules::ResizePageRules(ShownPageSize page) : page_(page) { Show(width, height); }

void ResizePageRules::Show(float w, float h) {
  ShowOne(0, w);
  ShowOne(1, h);
}

void ResizePageRules::ShowOne(int field, float value) {
  (field == 0 ? width : height) = value;
  texts_[field] = sizeText(value);
}

void ResizePageRules::EditSize(int field, const std::string& text) {
  texts_[field] = text;
  // An empty text gets past this check without a message, then stops at the size check below,
  // leaving the old sizes in place.
  if (!text.empty() && !numeric(text)) return tell(field == 0 ? kStrWidthNotNumeric : kStrHeightNotNumeric);
  const float value = readSize(text);
  if (tooSmall(value)) return;
  const int other = 1 - field;
  float& stored = field == 0 ? width : height;
  float& storedOther = field == 0 ? height : width;
  if (constrain && units == kUnitPercent) {
    texts_[other] = text;
    storedOther = value;
  } else if (constrain && stored > 0 && storedOther > 0) {
    // Uses the old ratio, so it must run before `stored` is replaced: at 8.5 by 11, a width of 17
    // gives 17 / 8.5 * 11 = 22.
    ShowOne(other, value / stored * storedOther);
  } else if (const float shown = readSize(texts_[other]); !tooSmall(shown)) {
    storedOther = shown;
  }
  stored = value;
  lastEdited = field;
}

void ResizePageRules::LeaveSize(int field) {
  if (!tooSmall(readSize(texts_[field]))) return;
  tell(kStrSizeTooLow);
  // Going through EditSize lets the other field follow when proportions are kept.
  EditSize(field, sizeText(kSmallestSize));
}

void ResizePageRules::ChangeUnits(int unit) {
  float w = width, h = height;
  // Points are the common step between units; `units` must change between the two calls, because
  // each reads it.
  PageSizeToPoints(page_, units, &w, &h);
  units = unit;
  PageSizeFromPoints(page_, units, &w, &h);
  Show(w, h);
}

void ResizePageRules::ToggleConstrain() {
  constrain = !constrain;
  if (!constrain || units != kUnitPercent) return;
  const int other = 1 - lastEdited;
  texts_[other] = texts_[lastEdited];
  (other == 0 ? width : height) = lastEdited == 0 ? width : height;
}
