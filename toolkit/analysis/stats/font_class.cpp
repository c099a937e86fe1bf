// What kind of type a font is: bold, italic and its family, by the input
// map in force and else by the font's descriptor.
#include "analysis/stats/font_stats.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"
#include "fonts/font/font.h"
#include "fonts/font/font_record.h"

namespace {

constexpr int32_t kFlagSerif = 0x2;

// The input map's setting, -1 when it has no entry for the name.
int mapSetting(int (*get)(const InputMap*, const char*), const char* name) {
  const InputMap* map = trvGetInputMap();
  return map && name ? get(map, name) : -1;
}

bool descriptorHas(FPFont* font, int32_t flag) {
  const FPDescriptorFlags* flags = fpFontGetDescriptorFlags(font);
  return flags && (flags->flags & flag);
}

}  // namespace

int fontIsSerif(FPFont* font, const char* name) {
  const int set = mapSetting(trvInputMapGetSerif, name);
  return set >= 0 ? set : descriptorHas(font, kFlagSerif) ? 1 : 0;
}

int fontIsMonospace(FPFont* font, const char* name) {
  const int set = mapSetting(trvInputMapGetMonospace, name);
  return set >= 0 ? set : descriptorHas(font, kFontFlagFixedPitch) ? 1 : 0;
}

int fontIsSymbol(const char* name) { return mapSetting(trvInputMapGetSymbol, name) > 0 ? 1 : 0; }

uint32_t runAttributeBits(FPFont* font, const char* name) {
  const FPDescriptorFlags* flags = fpFontGetDescriptorFlags(font);
  uint32_t bits = 0;
  if (fpFontIsBold(flags, name)) bits |= 0x1;
  if (fpFontIsItalic(flags, name)) bits |= 0x2;
  if (fontIsMonospace(font, name)) bits |= 0x10;
  else bits |= fontIsSerif(font, name) ? 0x4 : 0x8;
  return bits;
}
