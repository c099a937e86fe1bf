// Walking fontconfig's order of preference for a pattern.
#include "fonts/list/fontconfig_query_internal.h"

#include <cstring>

namespace {

// Given back at the process's end: fontconfig keeps parts of it where a
// leak checker cannot see them.
struct SharedConfig {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~SharedConfig() {
    if (config) FcConfigDestroy(config);
  }
};

}  // namespace

FcConfig* fcSharedConfig() {
  // Initialized on the first call, once even when threads arrive together. A failed load is kept
  // as well: later calls return null without trying again.
  static SharedConfig shared;
  return shared.config;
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
  FcConfig* config = fcSharedConfig();
  if (!config) return file;
  if (FcConfigSubstitute(config, pattern, FcMatchPattern)) {
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse leaves the list untrimmed. Trimming drops fonts that add no characters to those
    // before them, and one of these may be the first that `fits` accepts.
    if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
      for (int k = 0; k < fonts->nfont && file.empty(); ++k) {
        // The path points into the font's pattern, so it is copied before the set is destroyed. A
        // fitting font without a path leaves `file` empty and the walk goes on.
        FcChar8* path = nullptr;
        if (fits(fonts->fonts[k]) && FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &path) == FcResultMatch)
          file = reinterpret_cast<const char*>(path);
      }
      FcFontSetDestroy(fonts);
    }
  }
  return file;
}
