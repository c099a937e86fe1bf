/*
 * Turns the spacing values common to the edited text into box texts, and typed texts back into
 * values to apply. A value enters through a constructor, is shown by the text getters or Fill, and
 * comes back through Ok or Collect, after which the getters give the result. LeadingRules also
 * keeps one figure in points and one in lines, so that each list choice has its own number. Number
 * parsing is left to leadingNumber.
 */
#include "shell/text_spacing_rules.h"

#include <charconv>
#include <cmath>

#include "shell/text_format_rules.h"

namespace {

// "%0.2f" or "%0.1f", whatever the locale.
std::string fixed(float value, int decimals) {
  char text[48] = {};
  // The longest finite float has 39 digits before the point; with sign, point and two decimals
  // that is 43 characters, so the buffer suffices.
  const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

// "%.*g" with 6 digits, whatever the locale.
std::string generalText(double value) {
  char text[48] = {};
  const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 6);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

bool isMarker(float value) { return std::fabs(value - kNoSpacingValue) < 0.0001f; }

// A box's text read by its leading number, 0 when it starts with none.
float boxNumber(const std::string& text) {
  float value = 0;
  return leadingNumber(text, &value) ? value : 0;
}

void take(const std::string& text, float* value, bool* changed) {
  if (text.empty()) return;
  const float typed = boxNumber(text);
  // With the marker 1000000 as the old value, any ordinary number typed counts as a change.
  if (std::fabs(typed - *value) < 0.0001f) return;
  *value = typed;
  *changed = true;
}

}  // namespace

LetterSpacingRules::LetterSpacingRules(float letter, float word) : letter_(letter), word_(word) {
  if (!isMarker(letter)) letterText_ = fixed(letter, 2);
  if (!isMarker(word)) wordText_ = fixed(word, 2);
}

void LetterSpacingRules::Ok(const std::string& letterText, const std::string& wordText) {
  take(letterText, &letter_, &letterChanged_);
  take(wordText, &word_, &wordChanged_);
}

LeadingRules::LeadingRules(float value, const std::string& mode, float singleLine)
    : points_(singleLine), value_(value), mode_(mode) {
  if (!isMarker(value)) {
    if (mode == "Auto") {
      // Converts to lines: an Auto value of 1.2 becomes 1.0, while points_ stays at the single
      // line's height.
      value_ = value * 0.8333333f;
      multiple_ = value_;
    } else {
      points_ = value;
      // 18 points over a single line of 14.4 give a multiple of 1.25; a zero single line avoids
      // the division.
      multiple_ = singleLine > 0 ? value / singleLine : 0;
    }
  }
  // Also catches the marker case, where multiple_ is still 0.
  if (multiple_ < 0.1f) multiple_ = 2.5f;
}

LeadingRules::Shown LeadingRules::Fill() const {
  if (mode_ == "Auto") return {kMultiple, isMarker(value_) ? std::string() : fixed(value_, 2), "lines"};
  if (mode_.empty()) return {kNone, isMarker(value_) ? std::string() : fixed(value_, 1), ""};
  return {mode_ == "Exactly" ? kExactly : kAtLeast, value_ == kNoSpacingValue ? std::string() : fixed(value_, 1),
          "pts"};
}

void LeadingRules::OnValueChange(int index, const std::string& text) {
  if (text.empty()) return;
  value_ = boxNumber(text);
  if (index == kAtLeast || index == kExactly) points_ = value_;
  else if (index == kMultiple) multiple_ = value_;
}

// For the three list modes the value comes from points_ or multiple_, not from `text`, so
// OnValueChange must have seen each edit first. An emptied box therefore applies the last number
// held; only without a selection does the text itself count.
void LeadingRules::Collect(int index, const std::string& text) {
  value_ = text.empty() ? kNoSpacingValue : boxNumber(text);
  switch (index) {
    case kAtLeast: mode_ = "AtLeast"; value_ = points_; break;
    case kExactly: mode_ = "Exactly"; value_ = points_; break;
    case kMultiple: mode_ = "Auto"; value_ = multiple_; break;
    default: mode_.clear(); break;
  }
}

std::string spaceAfterText(float value) {
  if (value == kNoSpaceAfter) return {};
  // 12.34 becomes 123.4, then 123, and is written as "12.3".
  return generalText(std::round(static_cast<double>(value) * 10) * 0.1);
}

std::string fontSizeText(float size) { return size < 0 ? std::string() : generalText(size); }

bool readNumberBox(const std::string& text, float* value) { return leadingNumber(text, value); }

NumberBoxOk numberBoxOk(const std::string& text, bool emptyCancels) {
  if (text.empty() && emptyCancels) return NumberBoxOk::Cancel;
  float value = 0;
  return readNumberBox(text, &value) ? NumberBoxOk::Accept : NumberBoxOk::Refuse;
}
