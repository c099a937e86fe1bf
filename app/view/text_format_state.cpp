/*
 * Turns the selection, or the character at the caret, into the values the format bar and the menus
 * show, and turns menu commands back into edits. readTextFormat takes one temporary selection from
 * the tool and passes it to small readers, which fall back to a fixed value when they find nothing
 * usable. The error state is cleared after the lookups, so a property that is merely absent leaves
 * no error behind. Edits go through the tool, not through the temporary selection.
 */
#include "view/text_format_state.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/text/istr_convert.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/model/document_styles.h"
#include "edit/format/select_format.h"
#include "edit/layout/lines.h"
#include "edit/styles/styles.h"
#include "fonts/font/font.h"
#include "fonts/list/font_list.h"
#include "shell/commands/command_ids.h"
#include "shell/commands/command_rows.h"
#include "shell/message_boxes.h"
#include "shell/text_format_rules.h"
#include "view/tools/text_tool.h"

namespace {

// The selection the tool hands out belongs to the caller and is released with free, not delete.
struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};

// The spacing buttons' ratios of an "Auto" leading to the single line.
int spacingButton(TLSelect* selection) {
  FPObj* mode = fpTLSelectGetParaProperty(selection, "LeadingMode");
  FPObj* leading = fpTLSelectGetParaProperty(selection, "Leading");
  trvClearError();
  if (!mode || !leading || fpObjGetName(mode) != fpNameFind("Auto")) return 0;
  // An "Auto" leading is a multiple of the size, and 0.8333333 undoes the 1.2 of a single line:
  // 1.2 gives 1 (button 1), 1.8 gives 1.5 (button 2) and 2.4 gives 2 (button 3).
  const double ratio = fpObjGetReal(leading) * 0.8333333;
  const double ratios[] = {1, 1.5, 2};
  for (int i = 0; i < 3; ++i)
    if (std::fabs(ratio - ratios[i]) < 0.0001) return i + 1;
  return 0;
}

int alignLetter(TLSelect* selection) {
  FPObj* align = fpTLSelectGetParaProperty(selection, "TextAlign");
  FPName* name = align ? fpObjGetName(align) : nullptr;
  trvClearError();
  return name ? fpTLAlignLetterFromName(name) : 0;
}

// The font and size a selection shows. One of control characters alone
// (the paragraph end of an empty line, a new text box's) shows what text
// typed there takes, the paragraph style's, never the control font.
void readFont(TLSelect* selection, TextFormatState* state) {
  FPFont* font = fpTLSelectGetFontAndSize(selection, &state->size);
  if (font && fpFontIsControl(font)) {
    // The control font's size is dropped first, so that a lookup that sets no size ends in -1
    // instead of showing the control font's.
    state->size = 0;
    font = fpTLGetFontAtPos(nullptr, 0, selection, &state->size);
    char name[256] = {};
    if (font) fpFontGetName(font, name, sizeof name);
    state->fontName = name;
    if (state->size <= 0) state->size = -1;
  } else if (char* name = fpTLSelectGetCommonFontName(selection)) {
    state->fontName = name;
    std::free(name);
  }
  // Without one common font and size a common name may still have been found: the name is kept,
  // while commonFont is false and the size becomes -1.
  state->commonFont = font != nullptr;
  if (!font) state->size = -1;
}

}  // namespace

TextFormatState readTextFormat(const VantaTextObj& tool) {
  TextFormatState state;
  std::unique_ptr<TLSelect, SelectFree> selection(tool.SelectionOrCaretChar());
  if (!selection) return state;
  state.known = true;
  readFont(selection.get(), &state);
  state.align = alignLetter(selection.get());
  state.underline = fpTLSelectHasDecoration(selection.get(), kTDUnderline) != 0;
  float rise = 0;
  int32_t script = 0;
  if (fpTLSelectGetSuperScript(selection.get(), &rise, &script)) state.script = script;
  state.spacing = spacingButton(selection.get());
  state.letterSpacing = selectionSpacing(selection.get(), fpTLSelectGetCharSpace);
  state.wordSpacing = selectionSpacing(selection.get(), fpTLSelectGetWordSpace);
  if (fpTLSelectGetSuperScript(selection.get(), &rise, &script)) state.rise = rise;
  state.spaceAfter = selectionParaNumber(selection.get(), "SpaceAfter", kNoSpaceAfter);
  state.leading = selectionParaNumber(selection.get(), "Leading", kNoSpacingValue);
  state.leadingMode = selectionParaName(selection.get(), "LeadingMode");
  if (FPDict* para = fpTLSelectGetParaDict(selection.get())) state.style = styleDisplayName(para);
  trvClearError();
  return state;
}

float selectionSpacing(TLSelect* selection, int (*get)(TLSelect*, int32_t*)) {
  int32_t value = 0;
  const bool common = selection && get(selection, &value) == 1;
  trvClearError();
  return common ? static_cast<float>(value) : kNoSpacingValue;
}

// `none` is the caller's own marker, since "SpaceAfter" uses a different one from the other
// numbers. A value that is not an integer or a real counts as absent.
float selectionParaNumber(TLSelect* selection, const char* key, float none) {
  FPObj* value = selection ? fpTLSelectGetParaProperty(selection, key) : nullptr;
  const uint8_t type = fpObjGetType(value);
  trvClearError();
  return type == kObjInt || type == kObjReal ? static_cast<float>(fpObjGetReal(value)) : none;
}

std::string selectionParaName(TLSelect* selection, const char* key) {
  FPObj* value = selection ? fpTLSelectGetParaProperty(selection, key) : nullptr;
  FPName* name = value ? fpObjGetName(value) : nullptr;
  trvClearError();
  return name ? std::string(name->text, name->length) : std::string();
}

// Both conversions allocate, and the holders free the results on each path. One trailing '*' is
// cut off, so "Body*" shows as "Body"; a null style or a failed conversion gives an empty name.
std::string styleDisplayName(FPDict* style) {
  std::unique_ptr<char16_t, void (*)(void*)> wide(style ? styleGetDisplayName(style) : nullptr, std::free);
  std::unique_ptr<char, void (*)(void*)> text(wide ? istrtoUTF8Alloc(wide.get()) : nullptr, std::free);
  trvClearError();
  std::string name = text ? text.get() : "";
  if (!name.empty() && name.back() == '*') name.pop_back();
  return name;
}

// A style without a name still adds an empty string, so positions in the list match those of
// fpDocGetStyles. Only the array is freed here, not the dictionaries it points to.
std::vector<std::string> paragraphStyleNames(FPDoc* doc) {
  std::vector<std::string> names;
  int32_t count = 0;
  std::unique_ptr<FPDict*, void (*)(void*)> styles(doc ? fpDocGetStyles(doc, &count) : nullptr, std::free);
  for (int32_t i = 0; styles && i < count; ++i) names.push_back(styleDisplayName(styles.get()[i]));
  trvClearError();
  return names;
}

bool textMenuItemCheckable(int id) {
  return (id >= cmd::kSizeFirst && id <= cmd::kSizeOther) || (id >= cmd::kFontFirst && id <= cmd::kFontLast) ||
         id == cmd::kAlignLeft || id == cmd::kAlignCentre || id == cmd::kAlignRight || id == cmd::kAlignJustify;
}

// Size items are compared by their place in the label list, so the command ids from kSizeFirst
// must follow the order of sizeMenuLabels.
bool textMenuItemChecked(const TextFormatState& state, int id) {
  if (id >= cmd::kSizeFirst && id <= cmd::kSizeOther)
    return state.known && id - cmd::kSizeFirst == sizeMenuCheckIndex(sizeMenuLabels(), state.commonFont, state.size);
  if (id == cmd::kAlignLeft || id == cmd::kAlignCentre || id == cmd::kAlignRight || id == cmd::kAlignJustify)
    return state.known && alignCommandForLetter(state.align) == id;
  return false;
}

// The document is searched first, so that a font it already has is used again. The error is
// cleared when neither search finds the name, and the caller sees only the null.
FPFont* chosenFont(FPDoc* doc, const std::string& name) {
  if (!doc || name.empty()) return nullptr;
  if (FPFont* font = fpDocFindFontByName(doc, name.c_str())) return font;
  FPFont* font = fpFindSystemFont(nullptr, 0, doc, name.c_str());
  if (!font) trvClearError();
  return font;
}

void SetParagraphNumber(VantaTextObj& tool, float value, const char* name) {
  std::unique_ptr<TLSelect, SelectFree> selection(tool.SelectionOrCaretChar());
  if (!selection) return;
  const float held = selectionParaNumber(selection.get(), name, kNoSpacingValue);
  if (held != kNoSpacingValue && std::fabs(std::round(held * 10) / 10 - value) < 0.0001) return;
  selection.reset();
  tool.SetParaObject(name, fpObjReal(value));
}

// Wider than runTextAttributeCommand: the Font items, kSizeOther and the dialog commands are true
// here but false there, so the caller must run those itself.
bool isTextAttributeCommand(int id) {
  switch (id) {
    case cmd::kAlignLeft: case cmd::kAlignCentreKey: case cmd::kAlignCentre: case cmd::kAlignRight:
    case cmd::kAlignJustify: case cmd::kSuperscript: case cmd::kSubscript: case cmd::kUnderline:
    case cmd::kLetterSpacing: case cmd::kLineSpacing: case cmd::kParagraphSpacing: case cmd::kFixLineWidth:
    case cmd::kUnfixLineWidth: case cmd::kFitText: case cmd::kUnderlineOptions: case cmd::kStrikethroughOptions:
      return true;
    default:
      return (id >= cmd::kSizeFirst && id <= cmd::kSizeOther) || (id >= cmd::kFontFirst && id <= cmd::kFontLast);
  }
}

// True means that the command belongs here, not that it changed anything: a size label without a
// number does nothing and a failed Fit Text shows its error, yet both answer true.
bool runTextAttributeCommand(VantaTextObj& tool, int id) {
  if (id >= cmd::kSizeFirst && id < cmd::kSizeOther) {
    float size = 0;
    if (leadingNumber(sizeMenuLabels()[id - cmd::kSizeFirst], &size)) tool.SetFontSize(size);
    return true;
  }
  const char* align = nullptr;
  switch (id) {
    case cmd::kAlignLeft: align = fpTLAlignNameFromLetter('L'); break;
    case cmd::kAlignCentre: case cmd::kAlignCentreKey: align = fpTLAlignNameFromLetter('C'); break;
    case cmd::kAlignRight: align = fpTLAlignNameFromLetter('R'); break;
    case cmd::kAlignJustify: align = fpTLAlignNameFromLetter('F'); break;
    case cmd::kSuperscript: tool.SetScript(true); return true;
    case cmd::kSubscript: tool.SetScript(false); return true;
    case cmd::kUnderline: tool.ToggleDecoration(kTDUnderline); return true;
    case cmd::kFixLineWidth: tool.SetFixedLineWidth(1); return true;
    case cmd::kUnfixLineWidth: tool.SetFixedLineWidth(0); return true;
    case cmd::kFitText:
      if (tool.ReflowStory(true) != 0) showEngineError();
      return true;
    default: return false;
  }
  if (align) tool.SetParaObject("TextAlign", fpObjName(align));
  return true;
}
