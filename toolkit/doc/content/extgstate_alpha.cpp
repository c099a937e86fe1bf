#include "doc/content/extgstate_alpha.h"

#include <algorithm>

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
