#pragma once
// The rules behind the text attribute controls, without a window: how the
// leading box's text becomes a leading, which script a super- or subscript
// press gives, which Size item is checked, how the format bar shows a font
// name and a size, and the undo label of a paragraph key.
#include <string>
#include <string_view>
#include <vector>

// A leading chosen by text: the "LeadingMode" name and the "Leading" value;
// `valid` false leaves the paragraph's leading as it is.
struct LeadingChoice {
  const char* mode = nullptr;
  float value = 0;
  bool valid = false;
};

// "Single" 1.2 and "Double" 2.4 (exact texts) in "Auto"; a text holding
// "Line" is a multiple of the single line (its leading number, a "½" after
// it adding a half, or 1.5 without a number) in "Auto"; any other text is
// its leading number in points, "Exactly" with `exactly`, else "AtLeast".
// A text that starts with no number is not valid (a leading of 0 would
// put every line on one baseline).
LeadingChoice leadingFromText(std::string_view text, bool exactly);

// A text's leading number (locale-independent); false when it starts with none.
bool leadingNumber(std::string_view text, float* value, std::size_t* used = nullptr);

// "SuperScript" after a superscript (`super`) or subscript press, and the
// press's undo label, from the selection's current script (`known` false
// when its characters differ or the engine gives none).
struct ScriptStep {
  int attribute;
  const char* label;
};
ScriptStep nextScript(bool known, int current, bool super);

// The undo label of a paragraph key (the key itself when it has none).
const char* paraKeyUndoLabel(const char* key);

// The index of the Size item to check: the first whose number lies within
// 0.0001 of `size`, else the last ("&Other...") one; the last too without
// a common font.
int sizeMenuCheckIndex(const std::vector<std::string>& items, bool commonFont, float size);

// The Align menu's command for an alignment letter ('L', 'C', 'R', 'F'), 0
// for none.
int alignCommandForLetter(int letter);

// A subset font's name without its tag: a leading "+", or digits then "+".
std::string stripFontPrefix(std::string name);

// The size field's text: "%.1f" without a trailing ".0"; empty at 0 or below.
std::string sizeFieldText(float size);

// A spacing field's text: "%.1f" without a trailing ".0"; empty for
// `none`, the marker of no single value.
std::string numberFieldText(float value, float none);

// The leading box's text for a paragraph's "LeadingMode" and "Leading":
// for "Auto" the multiple of the single line (1.2 points a point of size):
// "Single", "1½ Line", "Double" or "<n> Line"; for another mode the
// leading in points ("<n> pt"); empty when the leading is `none`.
std::string leadingFieldText(const std::string& mode, float leading, float none);

// A whole-number field (letter and word spacing, text rise): the text's
// leading number rounded half away from zero; false when it has none.
bool wholeFieldValue(std::string_view text, float* value);
