// Asking fontconfig for a font that covers a language.
#include "fonts/list/language_fonts.h"

#include <map>
#include <mutex>
#include <string>

#include "fonts/list/fontconfig_query_internal.h"

namespace {

// The file of the first readable font in fontconfig's order of preference
// for `language` whose own languages include it (the sorted list ends with
// fonts of any language); "" for none.
std::string fileFor(const char* language) {
  std::string file;
  const auto* wanted = reinterpret_cast<const FcChar8*>(language);
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* languages = FcLangSetCreate();
  if (pattern && languages && FcLangSetAdd(languages, wanted) && FcPatternAddLangSet(pattern, FC_LANG, languages))
    file = fcFirstFittingFile(pattern, [wanted](FcPattern* font) {
      FcLangSet* own = nullptr;
      return fcIsReadableTrueType(font) && FcPatternGetLangSet(font, FC_LANG, 0, &own) == FcResultMatch &&
             FcLangSetHasLang(own, wanted) == FcLangEqual;
    });
  if (languages) FcLangSetDestroy(languages);
  if (pattern) FcPatternDestroy(pattern);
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
