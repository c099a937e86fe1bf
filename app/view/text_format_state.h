#pragma once
// What the format bar and the Text menu show of the text being edited
// (the selection, or the character at the caret), the font a name chosen
// there stands for, and the Text menu's attribute commands run on the tool.
#include <string>

struct FPDoc;
struct FPFont;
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
};

TextFormatState readTextFormat(const VantaTextObj& tool);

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

// Runs a Size item (not "&Other..."), an Align item, Superscript,
// Subscript, Underline, Fix and Unfix Line Width or Fit Text on the tool;
// false for another command.
bool runTextAttributeCommand(VantaTextObj& tool, int id);
