#pragma once
// The formats of Find & Replace: what the found text must have (font,
// size, fill and stroke colour) and what the replacement is given, how the
// replaced text is re-flowed and aligned, the replace options, the
// windows' summaries of them, and the dialogs' colours as page colours.
#include <string>

#include "doc/colour/colour_record.h"
#include "shell/colour_value.h"

// A colour holding the mixed marker: no part of the format.
ColourValue notInFormat();

struct TextFormat {
  std::string font;  // empty: any (find) or unchanged (replace)
  float size = 0;    // 0: any or unchanged
  ColourValue fill = notInFormat(), stroke = notInFormat();
  // No font, no size and neither colour.
  bool Empty() const;
};

// After a replacement: what is re-flowed and how it is aligned.
enum ReflowChoice : int { kReflowNewText = 0, kReflowLine = 1, kReflowParagraph = 2 };
struct ReplaceLayout {
  // Each replacement re-flows its paragraph unless told otherwise, so that
  // a longer word never runs past its column.
  int reflow = kReflowParagraph;
  int lineAlignment = 0;     // Containing Line: Auto, Left, Centre, Right, Full
  int newTextAlignment = 0;  // New Text Only: Left, Centre, Right
};

// The replace Options dialog's values.
struct ReplaceOptions {
  int reflowChoice = 0;  // Normal, Single Lines Only, None
  bool stopIfCollides = false;
  bool allowWildcards = false;
};

// The words of a format's summary, joined by ", ": "font", "size",
// "colour"; empty for an empty format.
std::string findFormatSummary(const TextFormat& format);
// The replace format's summary: its words, the reflow ("reflow text",
// "reflow line", "reflow para") and, but for a paragraph, the alignment
// ("align left", "align centre", "align right", "align full", "align auto").
std::string replaceFormatSummary(const TextFormat& format, const ReplaceLayout& layout);
// The alignment letter a replacement is given: from the line's list for
// Containing Line ('L', 'C', 'R', 'F', 0 for Auto), else from the new
// text's ('C', 'R', otherwise 'L').
int replaceAlignLetter(const ReplaceLayout& layout);

// A dialog's colour as a page colour: false for the mixed marker (no
// criterion); the no-colour marker sets `*none`; otherwise Grey gives
// DeviceGray (1 - grey / 100), RGB DeviceRGB (each / 255), CMYK DeviceCMYK
// (each / 100), Lab Lab (each / 255).
bool formatColour(const ColourValue& value, FPColour* colour, int* none);
