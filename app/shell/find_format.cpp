/*
 * Turns the format choices of Find & Replace into summary words, an alignment letter and page
 * colours. The first component of a colour doubles as its state: the mixed marker there means the
 * colour is no part of the format, the no-colour marker that there is to be none. Code here
 * therefore tests c0 before it uses the model or the other components.
 */
#include "shell/find_format.h"

namespace {

void join(std::string* text, const char* word) {
  if (!text->empty()) *text += ", ";
  *text += word;
}

const char* const kReflowWords[] = {"reflow text", "reflow line", "reflow para"};
const char* const kLineAlignWords[] = {"align auto", "align left", "align centre", "align right", "align full"};
const char* const kNewTextAlignWords[] = {"align left", "align centre", "align right"};

// The table's length comes from its type; an index outside it, negative ones included, gives null,
// and the summary then leaves that word out.
template <std::size_t N>
const char* entry(const char* const (&words)[N], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? words[index] : nullptr;
}

void setKind(FPColour* colour, uint8_t space, uint8_t count) {
  colour->space = space;
  colour->count = count;
}

}  // namespace

ColourValue notInFormat() { return ColourValue(kModelRGB, kMixedColourMarker, 0, 0, 0); }

bool TextFormat::Empty() const {
  return font.empty() && size == 0 && fill.c0 == kMixedColourMarker && stroke.c0 == kMixedColourMarker;
}

std::string findFormatSummary(const TextFormat& format) {
  std::string summary;
  if (!format.font.empty()) join(&summary, "font");
  if (format.size != 0) join(&summary, "size");
  if (format.fill.c0 != kMixedColourMarker || format.stroke.c0 != kMixedColourMarker) join(&summary, "colour");
  return summary;
}

std::string replaceFormatSummary(const TextFormat& format, const ReplaceLayout& layout) {
  std::string summary = findFormatSummary(format);
  if (const char* word = entry(kReflowWords, layout.reflow)) join(&summary, word);
  // A paragraph re-flow uses neither alignment list, so its summary ends with "reflow para".
  const char* align = layout.reflow == kReflowLine      ? entry(kLineAlignWords, layout.lineAlignment)
                      : layout.reflow == kReflowNewText ? entry(kNewTextAlignWords, layout.newTextAlignment)
                                                        : nullptr;
  if (align) join(&summary, align);
  return summary;
}

int replaceAlignLetter(const ReplaceLayout& layout) {
  if (layout.reflow == kReflowLine) {
    // Index 0 (Auto) gives 0, the same answer as an index outside the table.
    static constexpr int kLetters[] = {0, 'L', 'C', 'R', 'F'};
    return layout.lineAlignment >= 0 && layout.lineAlignment < 5 ? kLetters[layout.lineAlignment] : 0;
  }
  return layout.newTextAlignment == 1 ? 'C' : layout.newTextAlignment == 2 ? 'R' : 'L';
}

// `*none` is reset first, so it is valid after either result. The colour itself is written only
// for a real colour, not for the two markers.
bool formatColour(const ColourValue& value, FPColour* colour, int* none) {
  *none = 0;
  if (value.c0 == kMixedColourMarker) return false;
  if (value.c0 == kNoColourMarker) {
    *none = 1;
    return true;
  }
  float* c = colour->comps;
  switch (value.model) {
    case kModelGrey:
      setKind(colour, kSpaceDeviceGray, 1);
      // The scale is turned round: a grey of 25 becomes 1 - 0.25 = 0.75.
      c[0] = 1 - value.c0 * 0.01f;
      break;
    case kModelCMYK:
      setKind(colour, kSpaceDeviceCMYK, 4);
      c[0] = value.c0 * 0.01f, c[1] = value.c1 * 0.01f, c[2] = value.c2 * 0.01f, c[3] = value.c3 * 0.01f;
      break;
    case kModelLab:
      setKind(colour, kSpaceLab, 3);
      c[0] = value.c0 / 255, c[1] = value.c1 / 255, c[2] = value.c2 / 255;
      break;
    default:
      // RGB; the dialogs never hold a format colour as HSB, which is read
      // as RGB here.
      value.GetAs(kModelRGB, &c[0], &c[1], &c[2], nullptr);
      setKind(colour, kSpaceDeviceRGB, 3);
      for (int i = 0; i < 3; ++i) c[i] /= 255;
      break;
  }
  return true;
}
