/*
 * Turns a decoration settings record into dialog state and turns the user's choices back into
 * changes of that record. The constructor reads the record once into texts and check states; Click
 * and ColourChosen then write to it at once, while the two numbers wait for Ok. The record is
 * shared with the caller and must outlive the object. A table pairs each check box with its engine
 * functions, so the four boxes share one path.
 */
#include "shell/decoration_rules.h"

#include <charconv>

#include "shell/picker_colours.h"
#include "shell/text_format_rules.h"

namespace {

// Each box's attribute: its mixed bit, its setter and its getter.
struct BoxAttribute {
  int mixed;
  void (*set)(TextEditRecord*, int, int);
  int (*get)(const TextEditRecord*, int);
};

int autoWeightOf(const TextEditRecord* record, int slot) { return record->slots[slot].autoWeight; }
int autoOffsetOf(const TextEditRecord* record, int slot) { return record->slots[slot].autoOffset; }

// Indexed by DecorationBox, so the rows must stay in the order of that enum.
const BoxAttribute kBoxAttributes[kDecorationBoxCount] = {
    {kTDMixedOn, fpTDSetEnabled, fpTDGetFlag},
    {kTDMixedAutoWeight, fpTDSetAutoWeight, autoWeightOf},
    {kTDMixedAutoOffset, fpTDSetAutoOffset, autoOffsetOf},
    {kTDMixedColourMode, fpTDSetSameColour, fpTDGetColourMode},
};

std::string twoDecimals(float value) {
  // to_chars ignores the locale, so the decimal separator is a point everywhere: 1.5 gives "1.50".
  // The buffer holds even the largest float in fixed notation.
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

// A box's leading number, as the dialog's boxes are read: 0 without one.
float boxNumber(const std::string& text) {
  float value = 0;
  return leadingNumber(text, &value) ? value : 0;
}

bool mixed(const TextDecorationSettings* settings, int kind, int bit) {
  return !fpTDFlagIsClear(settings, kind, bit);
}

}  // namespace

const char* decorationUndoLabel(int kind) {
  if (kind == kTDUnderline) return "Underline Options";
  if (kind == kTDStrikeThrough) return "Strikethrough Options";
  return "Decoration Options";
}

DecorationRules::DecorationRules(TextDecorationSettings* settings, int kind, float size, FPPage* page)
    : settings_(settings), kind_(kind), page_(page) {
  const float weight = fpTDGetWeight(settings, kind, size, nullptr);
  const float offset = fpTDGetOffset(settings, kind, size, nullptr);
  // A mixed value leaves its text empty, and Ok skips empty texts, so an untouched box does not
  // level out differing values.
  if (!mixed(settings, kind, kTDMixedWeight)) weightText_ = twoDecimals(weight);
  if (!mixed(settings, kind, kTDMixedOffset)) offsetText_ = twoDecimals(offset);
  for (int box = 0; box < kDecorationBoxCount; ++box) {
    const BoxAttribute& attribute = kBoxAttributes[box];
    // The mixed bit is tested first, because a single stored value cannot stand for text that
    // differs.
    boxes_[box] = mixed(settings, kind, attribute.mixed) ? CheckState::Indeterminate
                  : attribute.get(settings, kind)        ? CheckState::Checked
                                                         : CheckState::Unchecked;
  }
}

void DecorationRules::Click(DecorationBox box, CheckState state) {
  if (box < 0 || box >= kDecorationBoxCount) return;
  if (state == CheckState::Indeterminate) state = CheckState::Unchecked;
  // The box state and the record change together, as the enabling rules read only boxes_.
  boxes_[box] = state;
  const BoxAttribute& attribute = kBoxAttributes[box];
  fpTDSetMixed(settings_, kind_, attribute.mixed, 1);
  attribute.set(settings_, kind_, state == CheckState::Checked ? 1 : 0);
}

void DecorationRules::PickerColours(ColourValue* stroke, ColourValue* fill) const {
  FPColour colour{};
  fpTDGetColour(settings_, kind_, &colour);
  *stroke = colourValueFromPdf(page_, colour, kPickerColour);
  *fill = colourValueFromPdf(page_, colour, kPickerNoColour);
}

uint32_t DecorationRules::ButtonColour() const {
  ColourValue colour, unused;
  PickerColours(&colour, &unused);
  float red = 0, green = 0, blue = 0;
  colour.GetAs(kModelRGB, &red, &green, &blue, nullptr);
  // The casts drop fractions. Components 255, 128 and 0 give 0x0080FF, with red in the lowest
  // byte.
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

void DecorationRules::ColourChosen(const ColourValue& chosen) {
  // The marker is tested before the conversion, which would otherwise treat it as an ordinary
  // component.
  if (chosen.c0 == kMixedColourMarker) return;
  FPColour colour{};
  bool none = false;
  pdfColourFromValue(chosen, &colour, &none, chosen.model);
  if (none) return;
  fpTDSetColour(settings_, kind_, &colour);
}

void DecorationRules::Ok(const std::string& weightText, const std::string& offsetText) {
  // Clearing a filled box also leaves its value alone, whereas text without a leading number sets
  // 0. The Auto states are not consulted here.
  if (!weightText.empty()) fpTDSetWeight(settings_, kind_, boxNumber(weightText));
  if (!offsetText.empty()) fpTDSetOffset(settings_, kind_, boxNumber(offsetText));
}
