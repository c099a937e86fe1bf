/*
 * Reads the decoration settings of the selected text, lets the user edit them in a dialog and
 * applies them to that same selection once accepted.
 */
#include "view/decoration_command.h"

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "edit/decor/decorations.h"
#include "edit/format/select_format.h"
#include "edit/layout/tline.h"
#include "shell/decoration_rules.h"
#include "shell/prompt.h"
#include "view/tools/text_tool.h"

void runDecorationOptions(VantaTextObj& tool, int kind) {
  ScopedFree<TLSelect> selection(tool.SelectionOrCaretWord());
  TextDecorationSettings* settings = selection ? fpTDGatherSelection(selection.get(), kind) : nullptr;
  // A failed gathering only means that no dialog opens, so its error is dropped.
  trvClearError();
  if (!settings) return;
  // Stays -1 unless the call below fills it in.
  float size = -1;
  fpTLSelectGetFontAndSize(selection.get(), &size);
  trvClearError();
  DecorationRules rules(settings, kind, size, selection->line ? selection->line->page : nullptr);
  if (!appPrompt().decoration(&rules)) return;
  tool.ApplyDecoration(selection.get(), settings, kind);
}
