#pragma once
// The transparency a node is painted with, read from the ExtGState
// dictionaries in force when it was made. Inside a transparency group drawn
// as one (`group`, its FormStart), the dictionaries in force where the
// group was drawn are left out: its members start from alpha 1, Normal and
// no soft mask, since the group's own transparency is applied to it whole.
// A member's `gs` that sets again just what was in force outside (and so
// reuses that dictionary) counts as set outside.
#include "doc/page/page_record.h"

// Blend modes of ExtGState /BM. The separable ones blend each colour
// component by itself; the last four mix the components.
enum VisBlendMode : uint8_t {
  kBlendNormal,
  kBlendMultiply,
  kBlendScreen,
  kBlendOverlay,
  kBlendDarken,
  kBlendLighten,
  kBlendColorDodge,
  kBlendColorBurn,
  kBlendHardLight,
  kBlendSoftLight,
  kBlendDifference,
  kBlendExclusion,
  kBlendHue,
  kBlendSaturation,
  kBlendColor,
  kBlendLuminosity,
};

// The constant alpha of the node's fills (`stroke` 0: /ca) or strokes
// (/CA): the value of the innermost dictionary that sets it, kept to 0..1;
// 1 when none does or the value is not a number.
float fpVisConstantAlpha(const VisObj* node, int stroke, const VisObj* group = nullptr);

// The soft-mask dictionary in force for the node (owned by the document):
// the /SMask of the innermost dictionary that sets one; null when none does
// or that entry is /None or not a dictionary.
FPDict* fpVisSoftMask(const VisObj* node, const VisObj* group = nullptr);

// The blend mode of the innermost dictionary that sets /BM: a name, or an
// array whose first known name counts (/Compatible is Normal). Normal when
// none does or no name is known.
VisBlendMode fpVisBlendMode(const VisObj* node, const VisObj* group = nullptr);
