#pragma once
// What the format bar and the Text menu show of the text being edited
// (the selection, or the character at the caret), the font a name chosen
// there stands for, and the Text menu's attribute commands run on the tool.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/text_spacing_rules.h"

struct FPDict;
struct FPDoc;
struct FPFont;
struct TLSelect;
class VantaTextObj;


struct TextFormatState {
  bool known = false;     // a selection or a character at the caret
  bool commonFont = false;
  std::string fontName;   // empty when the fonts differ
  float size = -1;        // -1 when the sizes differ
  int align = 0;          // 'L', 'C', 'R', 'F', or 0
  bool underline = false;
  int script = 0;         // 1 superscript, -1 subscript, 0 none or mixed
  int spacing = 0;        // 1 single, 2 one and a half, 3 double, 0 none of them
  // The spacing fields: thousandths of an em, points; the markers above
  // where the text has no single value.
  float letterSpacing = kNoSpacingValue;
  float wordSpacing = kNoSpacingValue;
  float rise = kNoSpacingValue;
  float spaceAfter = kNoSpaceAfter;
  float leading = kNoSpacingValue;
  std::string leadingMode;  // "Auto", "Exactly", "AtLeast", or empty
  std::string style;        // the paragraphs' style's display name, or empty
};

TextFormatState readTextFormat(const VantaTextObj& tool);

// What a selection holds in common: letter or word spacing (`get` the
// engine's reader), a paragraph key as a number or a name; `none` or empty
// where its characters or paragraphs differ.
float selectionSpacing(TLSelect* selection, int (*get)(TLSelect*, int32_t*));
float selectionParaNumber(TLSelect* selection, const char* key, float none);
std::string selectionParaName(TLSelect* selection, const char* key);

// A style's display name without the "*" of an inherited one.
std::string styleDisplayName(FPDict* style);
// The display names of the document's paragraph styles, in its order.
std::vector<std::string> paragraphStyleNames(FPDoc* doc);

// Whether Text menu item `id` is one of those that carry a check: the
// Size, Align and Font items.
bool textMenuItemCheckable(int id);
// Whether Text menu item `id` (a Size or Align item) carries a check for
// `state`; the Font items are checked by the view (CheckFontMenu).
bool textMenuItemChecked(const TextFormatState& state, int id);

// The document's font of that name, else the installed font of that name
// taken into the document; null for neither.
FPFont* chosenFont(FPDoc* doc, const std::string& name);

// The Text menu's commands on the edited text: those runTextAttributeCommand
// runs, the Font items, Size's "&Other...", the spacing and the decoration
// dialogs.
bool isTextAttributeCommand(int id);

// The format bar's setter of a number paragraph key: `name` of the
// selection's paragraphs (or the caret's) becomes `value` unless the key
// holds it already (rounded to 0.1, within 0.0001), under the key's label.
void SetParagraphNumber(VantaTextObj& tool, float value, const char* name);

// Runs a Size item (not "&Other..."), an Align item, Superscript,
// Subscript, Underline, Fix and Unfix Line Width or Fit Text on the tool;
// false for another command.
bool runTextAttributeCommand(VantaTextObj& tool, int id);
