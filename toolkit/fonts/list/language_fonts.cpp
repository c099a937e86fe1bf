// Asking fontconfig for a font that covers a language.
#include "fonts/list/language_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// A font our TrueType reader takes (no CFF outlines, the first face of its
// file) and whose own languages include `language`: fontconfig's sorted
// list ends with fonts of any language.
bool fits(FcPattern* font, const FcChar8* language) {
  FcChar8* format = nullptr;
  FcLangSet* languages = nullptr;
  int index = 0;
  return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 &&
         FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index == 0 &&
         FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
         FcLangSetHasLang(languages, language) == FcLangEqual;
}

// The file of the first fitting font in fontconfig's order of preference
// for `language` (its configured defaults decide among several, as for
// every program that asks it); "" for none. A configuration of our own is
// loaded and dropped, leaving the process's default one alone.
std::string fileFor(const char* language) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  const auto* wanted = reinterpret_cast<const FcChar8*>(language);
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* languages = FcLangSetCreate();
  if (pattern && languages && FcLangSetAdd(languages, wanted) && FcPatternAddLangSet(pattern, FC_LANG, languages) &&
      FcConfigSubstitute(config, pattern, FcMatchPattern)) {
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
      for (int k = 0; k < fonts->nfont && file.empty(); ++k) {
        FcChar8* path = nullptr;
        if (fits(fonts->fonts[k], wanted) && FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &path) == FcResultMatch)
          file = reinterpret_cast<const char*>(path);
      }
      FcFontSetDestroy(fonts);
    }
  }
  if (languages) FcLangSetDestroy(languages);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

}  // namespace

const char* fpInstalledFontForLanguage(const char* language) {
  static std::mutex guard;
  static std::map<std::string, std::string> chosen;  // language -> file, "" for none
  if (!language || !*language) return nullptr;
  const std::lock_guard<std::mutex> lock(guard);
  auto found = chosen.find(language);
  if (found == chosen.end()) found = chosen.emplace(language, fileFor(language)).first;
  return found->second.empty() ? nullptr : found->second.c_str();
}
