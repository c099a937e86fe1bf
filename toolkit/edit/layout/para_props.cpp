/*
 * Reads and writes a paragraph's properties, which live in the dictionary on its end mark, and
 * works out leading and line gaps from them. Reads go from the given line forward to that mark and
 * look the key up there. Writes skip equal values, save the old value for undo and then store the
 * new one. The leading functions treat zero as unset, and the gap between two lines builds on
 * them.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_props.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "edit/undo/para_property_undo_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"

namespace {

FPDict* charDict(VisObj* node) {
  FPObj* props = fpVisGetPropsObj(node);
  return props && props->type == kObjDict ? props->v.dict : nullptr;
}

}  // namespace

ParaDict* fpTLGetParaDict(TLine* line, VisObj** end) {
  for (TLine* l = line; l; l = l->next) {
    if (!fpTLLineEndsParaMark(l)) continue;
    VisObj* node = l->nodes[l->count - 1];
    if (end) *end = node;
    // A mark without a dictionary still fills `end` while the result is null; fpTLSetParaProperty
    // tells its two errors apart by this.
    return charDict(node);
  }
  if (end) *end = nullptr;
  return nullptr;
}

FPObj* fpTLGetParaProperty(TLine* line, const char* key) {
  FPDict* dict = fpTLGetParaDict(line, nullptr);
  return dict ? styleLookup(dict, key) : nullptr;
}

float fpTLGetParaReal(TLine* line, const char* key) {
  FPObj* value = fpTLGetParaProperty(line, key);
  // An absent key and a value of another type both read as 0, so callers cannot tell them from a
  // stored 0.
  return value && value->type == kObjReal ? value->v.real : 0;
}

FPName* fpTLGetParaName(TLine* line, const char* key) {
  FPObj* value = fpTLGetParaProperty(line, key);
  return value && value->type == kObjName ? value->v.name : nullptr;
}

int fpTLGetParaAlign(TLine* line) { return fpTLAlignLetterFromName(fpTLGetParaName(line, "TextAlign")); }

namespace {

void recordOld(FPPage* page, VisObj* end, const FPObj* old, FPDict* owner, const char* key) {
  FPSelect* select = page->doc->select;
  if (!select || !fpDocTextUndoOn(page->doc)) return;
  ParaPropertyUndo undo = {old ? *old : fpObjMakeBare(kObjNull), owner, fpNameIntern(key)};
  fpTLUndoSave(select, end, &undo, sizeof undo, kUndoParaProperty, page->index);
}

}  // namespace

int fpTLSetParaProperty(TLine* line, const char* key, const FPObj* value) {
  VisObj* end = nullptr;
  FPDict* dict = fpTLGetParaDict(line, &end);
  if (!dict) return end ? trvSetError(kErrOutOfRange, "No paragraph dictionary") : trvSetError(kErrOutOfRange, "No paragraph");
  FPDict* owner = nullptr;
  FPObj* old = styleLookupOwner(dict, key, &owner);
  if (old && fpObjEqual(old, value)) return 0;
  // A dictionary with no parent is not written to: the mark first takes the one ParaStyle returns,
  // and the key goes there.
  if (!styleHasParent(dict)) {
    FPDict* own = ParaStyle(dict);
    if (!own) return trvGetError();
    end->tag = fpObjMakeDict(own);
    dict = own;
  }
  // The next paragraph is marked too, since its first line may take its leading from this one and
  // stands below its SpaceAfter.
  if (std::strcmp(key, "EditCount") != 0) {
    fpTLLineMarkChanged(fpTLParaFirstLine(line));
    fpTLLineMarkChanged(fpTLNextParaFirstLine(line));
  }
  // Saved before the write, as `old` may point at the very entry that changes.
  recordOld(line->page, end, old, owner, key);
  return styleSetKey(dict, key, value);
}

int fpTLSetCharProperty(FPPage* page, VisObj* node, const char* key, const FPObj* value) {
  FPDict* owner = nullptr;
  FPDict* dict = charDict(node);
  FPObj* old = dict ? styleLookupOwner(dict, key, &owner) : nullptr;
  if (old && fpObjEqual(old, value)) return 0;
  recordOld(page, node, old, owner, key);
  return fpVisSetProperty(page->doc, node, key, value);
}

int fpTLSetParaReal(TLine* line, const char* key, float value) {
  FPObj real = fpObjMakeReal(value);
  return fpTLSetParaProperty(line, key, &real);
}

float fpTLLeadingFor(float size, const FPName* mode, float leading) {
  const char* text = mode ? mode->text : "";
  // Size 10 with leading 1.2 gives 12, with 0.8 it gives 10.
  if (std::strcmp(text, "Auto") == 0) return std::max(size, leading * size);
  if (std::strcmp(text, "AtLeast") == 0) return std::max(size, leading);
  return leading;
}

float fpTLGetLeading(TLine* line, int* exact) {
  FPName* mode = fpTLGetParaName(line, "LeadingMode");
  float leading = fpTLGetParaReal(line, "Leading");
  if (leading == 0) {
    TLine* before = nullptr;
    int32_t index = 0;
    // An unset leading is taken from the paragraph of the position before the line; if that is 0
    // too, size 10 gives 12.
    if (fpTLPrevPos(&before, &index, line, 0)) {
      mode = fpTLGetParaName(before, "LeadingMode");
      leading = fpTLGetParaReal(before, "Leading");
    }
  }
  if (leading == 0) {
    if (exact) *exact = 0;
    return 1.2f * line->size;
  }
  const bool automatic = mode && std::strcmp(mode->text, "Auto") == 0;
  // A missing mode name counts as exact, just as fpTLLeadingFor returns the leading unchanged for
  // it.
  if (exact) *exact = automatic ? 0 : (mode && std::strcmp(mode->text, "AtLeast") == 0 ? 0 : 1);
  return automatic ? leading * line->size : leading;
}

float fpTLLineLeading(TLine* line) {
  int exact = 0;
  const float leading = fpTLGetLeading(line, &exact);
  return exact ? leading : std::max(leading, line->size);
}

float fpTLLineGapExcess(TLine* line, TLine* next, float* expected) {
  if (!line || !next) return 0;
  float want = fpTLLineLeading(next);
  if (fpTLLineEndsPara(line)) want += fpTLGetParaReal(line, "SpaceAfter");
  if (expected) *expected = want;
  // Baselines 700 and 670 with leading 12 and SpaceAfter 10 want 22, so the excess is 8; lines set
  // closer than wanted give a negative one.
  return (line->baseline - next->baseline) - want;
}

void fpTLGetSqueezeLimits(TLine* line, float* minChar, float* maxChar, float* minWord, float* maxWord) {
  const char* keys[4] = {"MinCharSqueeze", "MaxCharSqueeze", "MinWordSqueeze", "MaxWordSqueeze"};
  float* outs[4] = {minChar, maxChar, minWord, maxWord};
  for (int i = 0; i < 4; ++i) {
    const float value = fpTLGetParaReal(line, keys[i]);
    // An unset limit leaves the caller's value, so the outputs must be filled in beforehand.
    if (value != 0) *outs[i] = value;
  }
}

int fpTLWidenSqueezeLimits(TLine* line, float minChar, float maxChar, float minWord, float maxWord) {
  float limits[4] = {1, 1, 1, 1};
  fpTLGetSqueezeLimits(line, &limits[0], &limits[1], &limits[2], &limits[3]);
  const char* keys[4] = {"MinCharSqueeze", "MaxCharSqueeze", "MinWordSqueeze", "MaxWordSqueeze"};
  const float given[4] = {minChar, maxChar, minWord, maxWord};
  for (int i = 0; i < 4; ++i) {
    // Even indexes are minimums, odd ones maximums: a given 0.95 replaces a minimum of 0.97, 0.98
    // does not.
    const bool wider = i % 2 == 0 ? given[i] < limits[i] : given[i] > limits[i];
    if (!wider) continue;
    if (int rc = fpTLSetParaReal(line, keys[i], given[i])) return rc;
  }
  return 0;
}
