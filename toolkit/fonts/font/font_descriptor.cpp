// Descriptor values, font box and FontMatrix of a font record.
#include <cmath>
#include <cstring>

#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font_setup_internal.h"
#include "fonts/font/type3_box.h"

namespace {

// The published descriptor values of the standard fonts with built-in metrics.
struct StandardDescriptor {
  const char* baseFont;
  int32_t flags;
  int16_t italicAngle;
};

const StandardDescriptor kStandardDescriptors[] = {
    {"Courier", 35, 0},
    {"Helvetica", 32, 0},
    {"Times-Roman", 34, 0},
    {"Symbol", 4, 0},
    {"Times-Bold", 0x40022, 0},
    {"Helvetica-Bold", 0x40020, 0},
    {"Times-Italic", 98, -12},
    {"Courier-Bold", 0x40023, 0},
    {"Courier-BoldOblique", 0x40063, -12},
    {"Courier-Oblique", 99, -12},
    {"Helvetica-BoldOblique", 0x40060, -12},
    {"Helvetica-Oblique", 96, -12},
    {"Times-BoldItalic", 0x40062, 0},
    {"ZapfDingbats", 4, 0},
};

constexpr uint16_t kBuiltInMissingWidth = 250;
constexpr uint16_t kDefaultMissingWidth = 500;
constexpr int32_t kDefaultDescent = -216;

void standardDescriptor(FPFont* font) {
  FPName* baseFont = fpDictFindName(font->dict, "BaseFont");
  if (!baseFont) return;
  font->missingWidth = kBuiltInMissingWidth;
  for (const StandardDescriptor& standard : kStandardDescriptors) {
    if (std::strcmp(standard.baseFont, baseFont->text) != 0) continue;
    font->descriptor = {standard.flags, standard.italicAngle};
    return;
  }
}

// Four numbers of which one at least is not zero, as left, bottom, right, top.
bool readBox(FPArray* array, float numbers[4]) {
  if (!array || array->count < 4) return false;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    numbers[i] = fpObjToFloat(fpArrayGetObj(array, i));
    any = any || numbers[i] != 0.0f;
  }
  return any;
}

// A box of one em: 1000 units with Descent below the baseline. A Type 3
// font's glyph units are its FontMatrix's: its box is that of its glyphs'
// d1 boxes, else one em of 1/|d| units. (Taken as 1000 units, a font whose
// matrix is [.0042 0 0 .0042 0 0] got boxes four times its em and more,
// which read every gap between its words as none.)
FPRect defaultBox(const FPFont* font, int32_t descent) {
  FPRect glyphs;
  if ((font->kind & kFontType3) && type3GlyphsBox(fpDictFindDict(font->dict, "CharProcs"), &glyphs)) return glyphs;
  const float d = std::fabs(font->fontMatrix.d);
  const float units = (font->kind & kFontType3) && d > 1e-6f ? 1.0f / d / 1000.0f : 1.0f;
  return {units * static_cast<float>(descent + 1000), 0.0f, units * static_cast<float>(descent), units * 1000.0f};
}

}  // namespace

void fontSetUpDescriptor(FPFont* font) {
  if (font->kind & kFontBuiltInMetrics) {
    standardDescriptor(font);
    return;
  }
  FPDict* descriptor = fpDictFindDict(font->dict, "FontDescriptor");
  FPObj* flags = fpDictFind(descriptor, "Flags", kObjInt);
  if (!flags) return;
  font->descriptor.flags = flags->v.integer;
  FPObj* angle = fpDictFind(descriptor, "ItalicAngle");
  if (angle && angle->type != kObjInt && angle->type != kObjReal) return;
  font->descriptor.italicAngle = static_cast<int16_t>(fpTruncateToInt(fpObjToFloat(angle)));
  int32_t missingWidth = fpDictIntOr(descriptor, "MissingWidth", kDefaultMissingWidth);
  font->missingWidth = static_cast<uint16_t>(missingWidth < 0 ? 0 : missingWidth > 0xFFFF ? 0xFFFF : missingWidth);
}

void fontSetUpBoxAndMatrix(FPFont* font) {
  const int32_t descent = fpDictIntOr(font->dict, "Descent", kDefaultDescent);
  font->descent = descent;
  FPArray* bbox = fpDictFindArray(font->dict, "FontBBox");
  if (!bbox) bbox = fpDictFindArray(fpDictFindDict(font->dict, "FontDescriptor"), "FontBBox");
  font->fontMatrix = {1, 0, 0, 1, 0, 0};
  FPArray* matrix = fpDictFindArray(font->dict, "FontMatrix");
  if (matrix && matrix->count >= 6) {
    float m[6];
    for (int i = 0; i < 6; ++i) m[i] = fpObjToFloat(fpArrayGetObj(matrix, i));
    font->fontMatrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
  } else if (!(font->kind & kFontType3)) {
    font->fontMatrix.a = font->fontMatrix.d = 0.001f;
    trvClearError();
  }
  float box[4];
  if (readBox(bbox, box))
    font->box = {box[3], box[0], box[1], box[2]};
  else
    font->box = defaultBox(font, descent);
}
