// The graphics-state parameters an ExtGState dictionary sets directly:
// line width, cap, join, miter limit, dash and the text font, as the
// operators w J j M d and Tf would.
#include <algorithm>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/content/extgstate.h"
#include "doc/content/text_state.h"
#include "fonts/font/font.h"

namespace {

bool isNumber(const FPObj* object) { return object && (object->type == kObjInt || object->type == kObjReal); }

// A cap or join style 0 to 2; others leave `*style` as it is.
void setStyle(FPDict* dict, const char* key, uint8_t* style) {
  FPObj* value = fpDictFind(dict, key);
  if (value && value->type == kObjInt && value->v.integer >= 0 && value->v.integer <= 2)
    *style = static_cast<uint8_t>(value->v.integer);
}

// /D [dashArray phase].
void setDash(FPDict* dict, GState* gs) {
  FPArray* dash = fpDictFindArray(dict, "D");
  if (!dash || fpArrayCount(dash) != 2) return;
  FPObj* pattern = fpArrayGetObj(dash, 0);
  FPObj* phase = fpArrayGetObj(dash, 1);
  if (!pattern || pattern->type != kObjArray || !isNumber(phase)) return;
  gs->dashArray = pattern->v.array;
  gs->dashPhase = fpObjToFloat(phase);
}

// /Font [fontDict size]: a font that cannot be loaded leaves the text state
// as it was, as an unusable entry changes nothing else either.
void setFont(FPDoc* doc, FPDict* dict, GState* gs) {
  FPArray* entry = fpDictFindArray(dict, "Font");
  if (!entry || fpArrayCount(entry) != 2) return;
  FPObj* fontObject = fpArrayGetObj(entry, 0);
  FPObj* size = fpArrayGetObj(entry, 1);
  if (!fontObject || fontObject->type != kObjDict || !isNumber(size)) return;
  FPFont* font = fpFontLoad(doc, fontObject->v.dict);
  if (!font) {
    trvClearError();
    return;
  }
  gs->font = font;
  gs->fontSize = fpObjToFloat(size);
  fpTextRecomputeKeepPos(gs);
}

}  // namespace

void fpExtGStateApplyParams(FPDoc* doc, GState* gs, FPDict* dict) {
  FPObj* width = fpDictFind(dict, "LW");
  if (isNumber(width) && fpObjToFloat(width) >= 0) gs->lineWidth = fpObjToFloat(width);
  setStyle(dict, "LC", &gs->lineCap);
  setStyle(dict, "LJ", &gs->lineJoin);
  FPObj* miterLimit = fpDictFind(dict, "ML");
  if (isNumber(miterLimit)) gs->miterLimit = fpMiterLimitFrom(fpObjToFloat(miterLimit), gs->miterLimit);
  setDash(dict, gs);
  setFont(doc, dict, gs);
}
