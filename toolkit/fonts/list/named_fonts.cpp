// Asking fontconfig for the installed font that best matches a family.
#include "fonts/list/named_fonts.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "fonts/list/fontconfig_query_internal.h"

namespace {

// Any character: -1.
std::string fileFor(const char* family, bool bold, bool italic, bool monospaced, int unicode) {
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  // The format is tested before the character set, and a negative `unicode` skips the character
  // set altogether.
  auto fits = [unicode](FcPattern* font) {
    if (!fcIsReadableTrueType(font)) return false;
    FcCharSet* characters = nullptr;
    return unicode < 0 || (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
                           FcCharSetHasChar(characters, static_cast<FcChar32>(unicode)));
  };
  // Only the wishes that are set enter the pattern; the others are left to the substitutions and
  // defaults that fcFirstFittingFile applies.
  if (pattern && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family)) &&
      (!bold || FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD)) &&
      (!italic || FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC)) &&
      (!monospaced || FcPatternAddInteger(pattern, FC_SPACING, FC_MONO)))
    file = fcFirstFittingFile(pattern, fits);
  if (pattern) FcPatternDestroy(pattern);
  return file;
}

const char* chosenFile(const char* family, int bold, int italic, int monospaced, int unicode) {
  static std::mutex guard;
  static std::map<std::tuple<std::string, bool, bool, bool, int>, std::string> chosen;  // "" for none
  if (!family || !*family) return nullptr;
  const std::lock_guard<std::mutex> lock(guard);
  // Flags become bools before they form the key, so bold given as 1 or as 2 shares one entry. The
  // character is part of the key: one family can have different files for different characters.
  const auto key = std::make_tuple(std::string(family), bold != 0, italic != 0, monospaced != 0, unicode);
  auto found = chosen.find(key);
  if (found == chosen.end())
    found = chosen.emplace(key, fileFor(family, bold != 0, italic != 0, monospaced != 0, unicode)).first;
  // Points into the map's own string, which stays put because entries are neither erased nor
  // changed.
  return found->second.empty() ? nullptr : found->second.c_str();
}

}  // namespace

const char* fpInstalledFontForFamily(const char* family, int bold, int italic, int monospaced) {
  return chosenFile(family, bold, italic, monospaced, -1);
}

const char* fpInstalledFontForChar(const char* family, int bold, int italic, int monospaced, int unicode) {
  // A negative character becomes 0, since passing -1 on would ask for any character and share the
  // entries of fpInstalledFontForFamily.
  return chosenFile(family, bold, italic, monospaced, unicode < 0 ? 0 : unicode);
}
