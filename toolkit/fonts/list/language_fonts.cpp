// Asking fontconfig for a font that covers a language.
#include "fonts/list/language_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The TrueType-format files (our TrueType reader takes no CFF outlines)
// that list `language`, sorted so that the choice does not depend on
// fontconfig's cache order. A configuration of our own is loaded and
// dropped, leaving the process's default one alone.
std::vector<std::string> filesFor(const char* language) {
  std::vector<std::string> files;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return files;
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* languages = FcLangSetCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
  if (pattern && languages && wanted && FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language)) &&
      FcPatternAddLangSet(pattern, FC_LANG, languages) &&
      FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"))) {
    if (FcFontSet* fonts = FcFontList(config, pattern, wanted)) {
      for (int k = 0; k < fonts->nfont; ++k) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &file) == FcResultMatch)
          files.emplace_back(reinterpret_cast<const char*>(file));
      }
      FcFontSetDestroy(fonts);
    }
  }
  if (wanted) FcObjectSetDestroy(wanted);
  if (languages) FcLangSetDestroy(languages);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

const char* fpInstalledFontForLanguage(const char* language) {
  static std::mutex guard;
  static std::map<std::string, std::string> chosen;  // language -> file, "" for none
  if (!language || !*language) return nullptr;
  const std::lock_guard<std::mutex> lock(guard);
  auto found = chosen.find(language);
  if (found == chosen.end()) {
    const std::vector<std::string> files = filesFor(language);
    found = chosen.emplace(language, files.empty() ? std::string() : files.front()).first;
  }
  return found->second.empty() ? nullptr : found->second.c_str();
}
