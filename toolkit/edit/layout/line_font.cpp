#include "doc/content/vis_props.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/text_select.h"
#include "edit/styles/styles.h"

namespace {

FPFont* styleFont(FPDict* style, float* size) {
  if (size) *size = styleGetReal(style, "FontSize");
  return styleGetFont(style);
}

FPDict* ownDict(VisObj* node) {
  FPObj* props = fpVisGetPropsObj(node);
  return props && props->type == kObjDict ? props->v.dict : nullptr;
}

// The font of the nearest ordinary character at or before the position
// (`asked`: the font that character stands in for, where it does), else
// the paragraph's style font.
FPFont* fontBefore(TLine* line, int32_t index, float* size, bool asked) {
  if (!line || index == -1) return nullptr;
  TLine* at = line;
  // Past the end counts as the end, so every step lands on a character.
  for (int32_t i = index > line->count ? line->count : index; fpTLPrevPos(&at, &i, at, i);) {
    VisObj* node = at->nodes[i];
    const int code = fpTLControlCode(node);
    if (code == kTLParaEnd) break;
    if (code == kTLParaMark) return styleFont(ownDict(node), size);
    if (code >= 0) continue;
    if (size) *size = fpVisText(node)->textHeight;
    return asked ? fpTLAskedFont(node) : fpVisText(node)->font;
  }
  return styleFont(fpTLGetParaDict(line, nullptr), size);
}

}  // namespace

FPFont* fpTLGetFontAtPos(TLine* line, int32_t index, TLSelect* selection, float* size) {
  if (selection) {
    fpTLSelectGetStart(selection, &line, &index);
    fpTLNextPos(&line, &index, line, index);
  }
  return fontBefore(line, index, size, false);
}

FPFont* fpTLGetTypingFontAtPos(TLine* line, int32_t index, float* size) { return fontBefore(line, index, size, true); }

FPFont* fpTLAskedFont(const VisObj* node) {
  const VisText* text = fpVisText(node);
  return text->standsInFor ? text->standsInFor : text->font;
}
