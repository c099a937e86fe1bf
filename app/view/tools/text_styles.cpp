// The text tool's paragraph styles: a style of the document applied to
// the selection's paragraphs, or redefined from the selection when the
// user chooses the style the selection already has.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "doc/model/document_styles.h"
#include "edit/format/select_format.h"
#include "edit/format/style_redefine.h"
#include "edit/layout/story_reflow.h"
#include "edit/layout/text_select.h"
#include "edit/styles/styles.h"
#include "edit/undo/undo.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/text_format_state.h"
#include "view/tools/text_tool.h"

namespace {

struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};

// The style's font cannot show a character of the old one: the change is
// refused rather than drawing it with another's glyph.
int refuseMissingGlyphs(FPFont*, int, void*) { return 2; }

FPDict* documentStyleNamed(FPDoc* doc, const std::string& name) {
  int32_t count = 0;
  std::unique_ptr<FPDict*, void (*)(void*)> styles(fpDocGetStyles(doc, &count), std::free);
  for (int32_t i = 0; styles && i < count; ++i)
    if (styleDisplayName(styles.get()[i]) == name) return styles.get()[i];
  return nullptr;
}

}  // namespace

void VantaTextObj::ApplyStyle(const std::string& name) {
  FPSelect* select = Host().GetDocumentSelect();
  if (name.empty() || !select || !caret_.line || !ModifyAllowed()) return;
  std::unique_ptr<TLSelect, SelectFree> selection(SelectionOrCaretChar());
  if (!selection) return;
  FPDict* para = fpTLSelectGetParaDict(selection.get());
  trvClearError();
  float size = 0;
  FPFont* font = HasTextSelection() ? fpTLSelectGetFontAndSize(selection.get(), &size) : nullptr;
  if (para && font && size > 0 && styleDisplayName(para) == name) {
    char question[512];
    std::snprintf(question, sizeof question, loadStringA(kStrRedefineStyle), name.c_str());
    if (showAppMessage(question, nullptr, true, false)) {
      // The paragraph's own dictionary takes them: the style keeps its old
      // font and size until the redefinition moves its text off them.
      styleSetFont(para, "Font", font);
      styleSetReal(para, "FontSize", size);
      if (fpTLRedefineStyle(selection->line, para) != 0 || fpTLReflow(selection->line, nullptr, nullptr) != 0)
        showEngineError();
      InvalidateChangedLines();
      InvalidateStory();
      Host().SetModified();
      return;
    }
  }
  FPDict* style = documentStyleNamed(caret_.line->page->doc, name);
  if (!style) return;
  FPDict* old = para && styleHasParent(para) ? styleGetParent(para) : para;
  ChangeText(selection.get(), "style", "Change style", false, [&](TLSelect* s) {
    const int rc = fpTLSelectSetStyle(s, style, old ? old : style, refuseMissingGlyphs, nullptr);
    if (rc == 0 && fpSelectUndoCountToMark(select) > 0 && fpTLReflow(s->line, nullptr, nullptr) != 0) showEngineError();
    if (rc == kErrUserCancel) {
      trvClearError();
      showMessage(loadStringA(kStrFontLacksCharacter));
      return 0;
    }
    return rc;
  });
}
