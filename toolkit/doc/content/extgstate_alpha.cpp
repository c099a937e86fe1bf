#include "doc/content/extgstate_alpha.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/content/vis_obj.h"

namespace {

// True when the node's dictionary `i` is the one the group's form was
// drawn with at that place: set outside the group.
bool setOutside(const VisObj* node, int32_t i, const VisObj* group) {
  return group && group->extGStack && i <= group->extGDepth && node->extGStack[i] == group->extGStack[i];
}

// The entry `key` of the innermost dictionary in force that has one,
// leaving out those in force where `group` was drawn.
FPObj* innermostEntry(const VisObj* node, const char* key, const VisObj* group) {
  if (!node || !node->extGStack) return nullptr;
  for (int32_t i = node->extGDepth; i >= 0; --i) {
    if (setOutside(node, i, group)) break;
    if (FPObj* value = fpDictFind(node->extGStack[i], key)) return value;
  }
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

float fpVisConstantAlpha(const VisObj* node, int stroke, const VisObj* group) {
  const FPObj* value = innermostEntry(node, stroke ? "CA" : "ca", group);
  if (!value || (value->type != kObjInt && value->type != kObjReal)) return 1.0f;
  const float alpha = fpObjToFloat(value);
  return alpha >= 0 ? std::min(alpha, 1.0f) : 0.0f;  // NaN counts as transparent, as any negative
}

FPDict* fpVisSoftMask(const VisObj* node, const VisObj* group) {
  const FPObj* value = innermostEntry(node, "SMask", group);
  return value && value->type == kObjDict ? value->v.dict : nullptr;
}

VisBlendMode fpVisBlendMode(const VisObj* node, const VisObj* group) {
  const FPObj* value = innermostEntry(node, "BM", group);
  VisBlendMode mode = kBlendNormal;
  if (blendModeNamed(value, &mode) || !value || value->type != kObjArray) return mode;
  FPArray* names = value->v.array;
  for (int32_t i = 0; i < names->count; ++i)
    if (blendModeNamed(fpArrayGetObj(names, i), &mode)) return mode;
  return kBlendNormal;
}
