#include "doc/content/extgstate_alpha.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/content/vis_obj.h"

namespace {

// The entry `key` of the innermost dictionary in force that has one.
FPObj* innermostEntry(const VisObj* node, const char* key) {
  if (!node || !node->extGStack) return nullptr;
  for (int32_t i = node->extGDepth; i >= 0; --i)
    if (FPObj* value = fpDictFind(node->extGStack[i], key)) return value;
  return nullptr;
}

constexpr const char* kBlendNames[] = {"Normal",     "Multiply",  "Screen",     "Overlay",   "Darken",
                                        "Lighten",    "ColorDodge", "ColorBurn", "HardLight", "SoftLight",
                                        "Difference", "Exclusion", "Hue",        "Saturation", "Color",
                                        "Luminosity"};

// The mode a name stands for; false for names not known.
bool blendModeNamed(const FPObj* value, VisBlendMode* mode) {
  if (!value || value->type != kObjName) return false;
  const char* text = value->v.name->text;
  if (std::strcmp(text, "Compatible") == 0) text = "Normal";
  for (std::size_t i = 0; i < std::size(kBlendNames); ++i) {
    if (std::strcmp(text, kBlendNames[i]) != 0) continue;
    *mode = static_cast<VisBlendMode>(i);
    return true;
  }
  return false;
}

}  // namespace

float fpVisConstantAlpha(const VisObj* node, int stroke) {
  const FPObj* value = innermostEntry(node, stroke ? "CA" : "ca");
  if (!value || (value->type != kObjInt && value->type != kObjReal)) return 1.0f;
  const float alpha = fpObjToFloat(value);
  return alpha >= 0 ? std::min(alpha, 1.0f) : 0.0f;  // NaN counts as transparent, as any negative
}

FPDict* fpVisSoftMask(const VisObj* node) {
  const FPObj* value = innermostEntry(node, "SMask");
  return value && value->type == kObjDict ? value->v.dict : nullptr;
}

VisBlendMode fpVisBlendMode(const VisObj* node) {
  const FPObj* value = innermostEntry(node, "BM");
  VisBlendMode mode = kBlendNormal;
  if (blendModeNamed(value, &mode) || !value || value->type != kObjArray) return mode;
  FPArray* names = value->v.array;
  for (int32_t i = 0; i < names->count; ++i)
    if (blendModeNamed(fpArrayGetObj(names, i), &mode)) return mode;
  return kBlendNormal;
}
