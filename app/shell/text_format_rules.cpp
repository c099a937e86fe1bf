/*
 * Converts between what the text controls show and the values behind them. Input texts pass
 * through leadingNumber, which reads a number independently of the locale, and output texts are
 * built by trimmedNumber. leadingFromText and leadingFieldText are counterparts that share
 * kSingleLine, so a change to one usually needs the same change in the other.
 */
#include "shell/text_format_rules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/commands/command_ids.h"

namespace {

// The height of a single line, in units of the font size.
constexpr float kSingleLine = 1.2f;

struct ParaKeyLabel {
  const char* key;
  const char* label;
};

constexpr ParaKeyLabel kParaKeyLabels[] = {
    {"SpaceAfter", "space after"},    {"Font", "font"},          {"FontSize", "font size"},
    {"TextIndent", "first line indent"}, {"StartIndent", "left indent"}, {"EndIndent", "right indent"},
    {"TextAlign", "align"},           {"LeadingMode", "leading"}, {"Leading", "leading"},
    {"AtLeast", "leading"},           {"Exactly", "leading"},     {"Auto", "leading"},
};

// "½" as its two UTF-8 bytes, matched against the raw bytes of the text.
constexpr std::string_view kHalf = "\xC2\xBD";

}  // namespace

bool leadingNumber(std::string_view text, float* value, std::size_t* used) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (start < text.size() && text[start] == '+') ++start;
  const char* first = text.data() + start;
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), *value);
  // std::from_chars also reads "inf" and "nan", which are refused here.
  if (ec != std::errc() || !std::isfinite(*value)) return false;
  // Counted from the start of `text`, so skipped blanks and the plus sign are included.
  if (used) *used = static_cast<std::size_t>(end - text.data());
  return true;
}

LeadingChoice leadingFromText(std::string_view text, bool exactly) {
  if (text == "Single") return {"Auto", kSingleLine, true};
  if (text == "Double") return {"Auto", 2 * kSingleLine, true};
  float number = 0;
  std::size_t used = 0;
  const bool hasNumber = leadingNumber(text, &number, &used);
  if (text.find("Line") != std::string_view::npos) {
    if (!hasNumber) return {"Auto", 1.5f * kSingleLine, true};
    // "1½ Line" reads 1, finds the half directly after it and gives 1.5 * 1.2 = 1.8.
    if (text.substr(used).starts_with(kHalf)) number += 0.5f;
    return {"Auto", number * kSingleLine, number > 0};
  }
  if (!hasNumber) return {};
  return {exactly ? "Exactly" : "AtLeast", number, true};
}

ScriptStep nextScript(bool known, int current, bool super) {
  // Pressing the active script again returns to plain text, while the other button switches
  // straight across, from 1 to -1. An unknown script is treated like plain text.
  if (known && current == 1) return super ? ScriptStep{0, "plain text"} : ScriptStep{-1, "sub script"};
  if (known && current == -1) return super ? ScriptStep{1, "super script"} : ScriptStep{0, "plain text"};
  return super ? ScriptStep{1, "super script"} : ScriptStep{-1, "sub script"};
}

const char* paraKeyUndoLabel(const char* key) {
  for (const ParaKeyLabel& row : kParaKeyLabels)
    if (std::strcmp(row.key, key) == 0) return row.label;
  // This is the caller's own pointer, valid only as long as `key` is.
  return key;
}

int sizeMenuCheckIndex(const std::vector<std::string>& items, bool commonFont, float size) {
  // The last item is kept out of the number search as the fallback; an empty list gives -1.
  const int last = static_cast<int>(items.size()) - 1;
  for (int i = 0; commonFont && i < last; ++i) {
    float value = 0;
    if (leadingNumber(items[i], &value) && std::fabs(value - size) < 0.0001f) return i;
  }
  return last;
}

int alignCommandForLetter(int letter) {
  switch (letter) {
    case 'L': return cmd::kAlignLeft;
    case 'C': return cmd::kAlignCentre;
    case 'R': return cmd::kAlignRight;
    case 'F': return cmd::kAlignJustify;
    default: return 0;
  }
}

std::string stripFontPrefix(std::string name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  // "12+Arial" becomes "Arial" and "+Arial" does too, but "12Arial" has no plus after its digits
  // and stays whole.
  if (digits < name.size() && name[digits] == '+') name.erase(0, digits + 1);
  return name;
}

std::string sizeFieldText(float size) { return size > 0 ? numberFieldText(size, 0) : std::string(); }

namespace {

// `value` with `decimals` places, trailing zeros (and a bare point) left out.
std::string trimmedNumber(float value, int decimals) {
  char text[48] = {};
  const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  std::string out(text, end);
  // Trims only while a point is present, so "10.0" shrinks to "10" and keeps its own zero.
  while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.')) {
    const bool point = out.back() == '.';
    out.pop_back();
    if (point) break;
  }
  // A small negative such as -0.04 is formatted as "-0.0" and trimmed to "-0", which should read
  // as plain zero.
  return out == "-0" ? "0" : out;
}

}  // namespace

std::string numberFieldText(float value, float none) {
  // `none` is compared exactly, so callers must pass the very marker value. A NaN marker is caught
  // by the finite test instead.
  return value == none || !std::isfinite(value) ? std::string() : trimmedNumber(value, 1);
}

std::string leadingFieldText(const std::string& mode, float leading, float none) {
  if (leading == none || !std::isfinite(leading)) return {};
  if (mode != "Auto") return numberFieldText(leading, none) + " pt";
  // Undoes the multiplication in leadingFromText: 2.4 becomes 2 and reads "Double", 1.5 becomes
  // "1.25 Line". The tolerance below absorbs float rounding.
  const float lines = leading / kSingleLine;
  if (std::fabs(lines - 1) < 0.0001f) return "Single";
  if (std::fabs(lines - 1.5f) < 0.0001f) return "1\u00bd Line";
  if (std::fabs(lines - 2) < 0.0001f) return "Double";
  return trimmedNumber(lines, 2) + " Line";
}

// 2.5 becomes 3 and -2.5 becomes -3; `*value` is written only on success.
bool wholeFieldValue(std::string_view text, float* value) {
  float number = 0;
  if (!leadingNumber(text, &number)) return false;
  *value = std::round(number);
  return true;
}
