// Asking fontconfig for the font it matches for a name.
#include "fonts/list/name_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr std::size_t kSubsetTagLength = 6;

// The family a BaseFont names: without a subset tag, up to a comma.
std::string familyOf(const std::string& name) {
  std::string family = name;
  // "ABCDEF+Arial,Bold" loses its first 7 characters and then the comma part, leaving "Arial".
  // Only the '+' at index 6 is tested, not the letters before it; the size check keeps that index
  // in range.
  if (family.size() > kSubsetTagLength && family[kSubsetTagLength] == '+') family.erase(0, kSubsetTagLength + 1);
  return family.substr(0, family.find(','));
}

bool says(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

bool isTrueTypeFormat(FcPattern* font) {
  FcChar8* format = nullptr;
  return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0;
}

// A configuration of our own is loaded and dropped, leaving the process's
// default one alone.
std::string fileFor(const std::string& name) {
  std::string file;
  const std::string family = familyOf(name);
  // A name such as ",Bold" leaves no family, and then no configuration is loaded at all.
  FcConfig* config = family.empty() ? nullptr : FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcPatternCreate();
  // The style is read from the whole name, because `family` has already lost a ",Bold" ending.
  if (pattern && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())) &&
      FcPatternAddInteger(pattern, FC_WEIGHT, says(name, "Bold") ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) &&
      FcPatternAddInteger(pattern, FC_SLANT,
                          says(name, "Italic") || says(name, "Oblique") ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
      FcConfigSubstitute(config, pattern, FcMatchPattern)) {
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // One best match comes back, not a list: when it is not of TrueType format, no second choice
    // is tried.
    if (FcPattern* font = FcFontMatch(config, pattern, &result)) {
      FcChar8* path = nullptr;
      if (isTrueTypeFormat(font) && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(font);
    }
  }
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

}  // namespace

const char* fpInstalledFontForName(const char* name) {
  static std::mutex guard;
  static std::map<std::string, std::string> chosen;  // name -> file, "" for none
  if (!name || !*name) return nullptr;
  // Held during the query too, so threads asking for one name at the same time run it once.
  const std::lock_guard<std::mutex> lock(guard);
  auto found = chosen.find(name);
  // A failed lookup is stored as "" and not repeated. Entries are never erased or changed and map
  // nodes do not move, so the returned text outlives the lock.
  if (found == chosen.end()) found = chosen.emplace(name, fileFor(name)).first;
  return found->second.empty() ? nullptr : found->second.c_str();
}
