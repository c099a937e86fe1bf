#pragma once
// The rules of the three text spacing dialogs without a window: Letter
// Spacing (letter and word spacing in thousandths of an em), Line Spacing
// (at least, exactly, or a multiple of the single line) and Paragraph
// Spacing (space after, in points). Each starts from the values common to
// the edited text; a value the text does not have in common shows as an
// empty box.
#include <string>

// The markers of "no single value".
constexpr float kNoSpacingValue = 1000000.0f;
constexpr float kNoSpaceAfter = -10000.0f;

class LetterSpacingRules {
 public:
  // `letter` and `word`: the common values, or kNoSpacingValue.
  LetterSpacingRules(float letter, float word);
  const std::string& LetterText() const { return letterText_; }
  const std::string& WordText() const { return wordText_; }
  // OK with the boxes' texts: a value changed by 0.0001 or more is taken
  // and marked changed; an empty box changes nothing.
  void Ok(const std::string& letterText, const std::string& wordText);
  float Letter() const { return letter_; }
  float Word() const { return word_; }
  bool LetterChanged() const { return letterChanged_; }
  bool WordChanged() const { return wordChanged_; }

 private:
  float letter_, word_;
  std::string letterText_, wordText_;
  bool letterChanged_ = false, wordChanged_ = false;
};

class LeadingRules {
 public:
  // List indices and their "LeadingMode" names.
  static constexpr int kAtLeast = 0, kExactly = 1, kMultiple = 2, kNone = -1;
  // `value`: the common "Leading" or kNoSpacingValue; `mode`: the common
  // "LeadingMode" name or empty; `singleLine`: the caret's font size x 1.2.
  LeadingRules(float value, const std::string& mode, float singleLine);
  // What the controls show: the list index (kNone: no selection, the box
  // and label keep their texts), the box's text and the label.
  struct Shown {
    int index;
    std::string text;
    std::string label;
  };
  Shown Fill() const;
  // The box's text changed while the list shows `index`.
  void OnValueChange(int index, const std::string& text);
  // The list's `index` and the box's text taken as the value to apply.
  void Collect(int index, const std::string& text);
  // What OK applies: the mode name (empty for none) and the value.
  const std::string& Mode() const { return mode_; }
  float Value() const { return value_; }

 private:
  float multiple_ = 0, points_ = 0, value_ = kNoSpacingValue;
  std::string mode_;
};

// The Paragraph Spacing box: the start value rounded to one decimal ("%.*g"
// with 6 digits), empty for kNoSpaceAfter.
std::string spaceAfterText(float value);
// The Font Size box: the size ("%.*g" with 6 digits), empty for a negative
// one (the sizes differ).
std::string fontSizeText(float size);
// A number box's number ("%lf"); false when no number can be read.
bool readNumberBox(const std::string& text, float* value);

// What OK does with a number dialog's box: Paragraph Spacing ends as
// Cancel on an empty box (`emptyCancels`); Font Size, and either on a text
// without a number, refuses it ("Please enter a number.") and stays open.
enum class NumberBoxOk { Accept, Cancel, Refuse };
NumberBoxOk numberBoxOk(const std::string& text, bool emptyCancels);
