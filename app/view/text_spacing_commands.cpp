/*
 * Runs the spacing and size dialogs in one pattern: read the common values from a temporary
 * selection, let it go, ask through appPrompt, then edit through the tool. The selection is
 * released before the dialog opens, so it is not held while the text changes. Letter and paragraph
 * spacing open an undo level themselves, line spacing makes a single SetLeading call, and
 * askFontSize edits nothing and only gives back text.
 */
#include "view/text_spacing_commands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "edit/format/select_format.h"
#include "edit/undo/undo.h"
#include "shell/message_boxes.h"
#include "shell/prompt.h"
#include "shell/string_table.h"
#include "shell/text_spacing_rules.h"
#include "view/text_format_state.h"
#include "view/tools/text_tool.h"

namespace {

struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};
using SelectHold = std::unique_ptr<TLSelect, SelectFree>;

}  // namespace

void runLetterSpacing(VantaTextObj& tool, FPSelect* select) {
  SelectHold selection(tool.SelectionOrCaretChar());
  if (!selection || !select) return;
  LetterSpacingRules rules(selectionSpacing(selection.get(), fpTLSelectGetCharSpace),
                           selectionSpacing(selection.get(), fpTLSelectGetWordSpace));
  selection.reset();
  if (!appPrompt().letterSpacing(&rules)) return;
  // Leaving here keeps an unchanged dialog from opening an undo level with nothing in it.
  if (!rules.LetterChanged() && !rules.WordChanged()) return;
  fpSelectUndoBeginLevel(select, "Letter Spacing", kTextEditUndoValue);
  if (rules.LetterChanged()) tool.SetLetterSpacing(rules.Letter());
  if (rules.WordChanged()) tool.SetWordSpacing(rules.Word());
  fpSelectUndoEnd(select);
}

void runLineSpacing(VantaTextObj& tool) {
  SelectHold selection(tool.SelectionOrCaretChar());
  if (!selection) return;
  float size = 0;
  fpTLSelectGetFontAndSize(selection.get(), &size);
  trvClearError();
  // With a common size of 10 the rules get 12 as their last argument; without a common size they
  // get 0.
  LeadingRules rules(selectionParaNumber(selection.get(), "Leading", kNoSpacingValue),
                     selectionParaName(selection.get(), "LeadingMode"), size > 0 ? size * 1.2f : 0);
  selection.reset();
  if (!appPrompt().lineSpacing(&rules)) return;
  // An empty mode is passed as null, not as an empty name.
  tool.SetLeading(rules.Mode().empty() ? nullptr : rules.Mode().c_str(), rules.Value());
}

bool askFontSize(const VantaTextObj& tool, std::string* size) {
  SelectHold selection(tool.SelectionOrCaretChar());
  if (!selection) return false;
  float common = -1;
  fpTLSelectGetFontAndSize(selection.get(), &common);
  trvClearError();
  selection.reset();
  std::string text = fontSizeText(common);
  float chosen = 0;
  if (!appPrompt().fontSize(&text) || !readNumberBox(text, &chosen)) return false;
  if (chosen < 0) {
    showMessage(loadStringA(kStrEnterPositiveNumber));
    return false;
  }
  // to_chars writes a decimal point whatever the locale and adds no terminator, so the text is cut
  // at `end`: 12 gives "12.0". `size` is written only on success.
  char formatted[48] = {};
  const auto [end, ec] = std::to_chars(formatted, formatted + sizeof formatted - 1, chosen, std::chars_format::fixed, 1);
  if (ec != std::errc()) return false;
  *size = std::string(formatted, end);
  return true;
}

void runParagraphSpacing(VantaTextObj& tool, FPSelect* select) {
  SelectHold selection(tool.SelectionOrCaretChar());
  if (!selection || !select) return;
  const float start = selectionParaNumber(selection.get(), "SpaceAfter", kNoSpaceAfter);
  selection.reset();
  std::string text = spaceAfterText(start);
  float value = 0;
  if (!appPrompt().spaceAfter(&text) || !readNumberBox(text, &value)) return;
  if (std::fabs(value - start) < 0.0001f) return;
  // Opened after the last early return, so that each level begun reaches its fpSelectUndoEnd.
  fpSelectUndoBeginLevel(select, "Paragraph Spacing", kTextEditUndoValue);
  tool.SetParaNumber("SpaceAfter", value);
  fpSelectUndoEnd(select);
}
