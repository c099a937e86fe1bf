/*
 * Turns a text selection into the font, size and colours a format dialog starts from, and the
 * dialog's controls into a format for Find & Replace. StartColours prepares a showing, Ok stores
 * what the controls held, and Format reads only those stored fields, so Ok has to run before
 * Format reflects the user's choices. In the dialog's fields an empty font name and size 0 stand
 * for no choice.
 */
#include "shell/format_dialog_rules.h"

#include <charconv>
#include <cmath>

#include "core/base/error_status.h"
#include "edit/format/select_format.h"
#include "edit/layout/tline.h"
#include "fonts/font/font.h"
#include "shell/picker_colours.h"
#include "shell/text_format_rules.h"

namespace {

// Any state other than none or mixed counts as a real colour; the marker carries the state inside
// the colour value itself.
ColourValue selectionColour(FPPage* page, const FPColour& colour, int state) {
  const int marker = state == kColourNone ? kPickerNoColour : state == kColourMixed ? kPickerMixed : kPickerColour;
  return colourValueFromPdf(page, colour, marker);
}

}  // namespace

SelectionFormat formatOfSelection(TLSelect* selection) {
  SelectionFormat format;
  if (!selection) return format;
  if (FPFont* font = fpTLSelectGetFontAndSize(selection, &format.size)) {
    char name[200] = {};
    fpFontGetName(font, name, sizeof name);
    format.font = name;
  }
  FPColour fill{}, stroke{};
  // Both states start as mixed, so a state the call leaves unwritten reads as differing colours
  // and not as black.
  int fillState = kColourMixed, strokeState = kColourMixed;
  fpTLSelectGetColours(selection, &fill, &stroke, &fillState, &strokeState);
  trvClearError();
  FPPage* page = selection->line ? selection->line->page : nullptr;
  format.fill = selectionColour(page, fill, fillState);
  format.stroke = selectionColour(page, stroke, strokeState);
  return format;
}

std::string FormatDialogRules::SizeText() const {
  if (size == 0) return {};
  char text[48] = {};
  // to_chars ignores the locale, so 10.5 reads "10.5" with a point everywhere; 12 equals its floor
  // and reads "12".
  const int decimals = std::floor(size) == size ? 0 : 1;
  const auto [end, ec] = std::to_chars(text, text + sizeof text, size, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

void FormatDialogRules::StartColours(const SelectionFormat* selected) {
  if (coloursInitialised && !fromSelection) return;
  if (selected || !coloursInitialised) {
    fill = selected ? selected->fill : ColourValue(kModelRGB, 0, 0, 0, 0);
    stroke = selected ? selected->stroke : ColourValue(kModelRGB, kNoColourMarker, 0, 0, 0);
    useFill = useStroke = 0;
  }
  coloursInitialised = 1;
}

void FormatDialogRules::Ok(const std::string& fontText, const std::string& sizeText, bool fillTicked,
                           bool strokeTicked) {
  fontName = fontText == AnyText() ? std::string() : fontText;
  float value = 0;
  // Text that leadingNumber rejects and a value of zero or below both end as size 0, like the
  // first entry's text.
  size = sizeText != AnyText() && leadingNumber(sizeText, &value) && value > 0 ? value : 0;
  useFill = fillTicked ? 1 : 0;
  useStroke = strokeTicked ? 1 : 0;
}

TextFormat FormatDialogRules::Format() const {
  TextFormat format;
  format.font = fontName;
  format.size = size;
  if (useFill) format.fill = fill;
  if (useStroke) format.stroke = stroke;
  return format;
}

const char* reflowTip(int reflow) {
  switch (reflow) {
    case kReflowParagraph: return "Reflows the entire paragraph";
    case kReflowLine: return "Reflows only the line containing the New Text";
    default: return "Aligns the New text in the area occupied by the Old text";
  }
}
