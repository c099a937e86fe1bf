// Walking fontconfig's order of preference for a pattern.
#include "fonts/list/fontconfig_query_internal.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex gConfigGuard;
FcConfig* gConfig = nullptr;

}  // namespace

void fcWithConfig(const std::function<void(FcConfig*)>& use) {
  const std::lock_guard<std::mutex> lock(gConfigGuard);
  if (!gConfig) gConfig = FcInitLoadConfigAndFonts();
  use(gConfig);
}

void fcConfigDrop() {
  const std::lock_guard<std::mutex> lock(gConfigGuard);
  if (gConfig) FcConfigDestroy(gConfig);
  gConfig = nullptr;
}

bool fcIsReadableTrueType(FcPattern* font) {
  FcChar8* format = nullptr;
  int index = 0;
  return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 &&
         FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index == 0;
}

std::string fcFirstFittingFile(FcPattern* pattern, const std::function<bool(FcPattern*)>& fits) {
  std::string file;
  fcWithConfig([&](FcConfig* config) {
    if (!config || !FcConfigSubstitute(config, pattern, FcMatchPattern)) return;
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    for (int k = 0; fonts && k < fonts->nfont && file.empty(); ++k) {
      FcChar8* path = nullptr;
      if (fits(fonts->fonts[k]) && FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    }
    if (fonts) FcFontSetDestroy(fonts);
  });
  return file;
}
