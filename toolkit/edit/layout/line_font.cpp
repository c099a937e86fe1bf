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

}  // namespace

FPFont* fpTLGetFontAtPos(TLine* line, int32_t index, TLSelect* selection, float* size) {
  if (selection) {
    fpTLSelectGetStart(selection, &line, &index);
    fpTLNextPos(&line, &index, line, index);
  }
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
    return fpVisText(node)->font;
  }
  return styleFont(fpTLGetParaDict(line, nullptr), size);
}
