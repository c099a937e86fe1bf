// Building the list of installed fonts.
#include "fonts/list/system_fonts.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/text/text_utils.h"
#include "core/objects/dict.h"
#include "fonts/list/fontconfig_query_internal.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

FontList* gList = nullptr;
int32_t gCount = 0;

bool isTrueTypeName(const std::string& name) {
  return name.find(".ttf") != std::string::npos || name.find(".TTF") != std::string::npos;
}

// The TrueType files of one folder, in the order the folder lists them.
int folderFiles(const char* folder, std::vector<std::string>* files) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return trvSetError(kErrOpenFailed, "No fonts in '%s'", folder);
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return trvSetError(kErrOpenFailed, "No fonts in '%s'", folder);
    const std::string name = it->path().filename().string();
    if (isTrueTypeName(name)) files->push_back(std::string(folder) + "/" + name);
  }
  return 0;
}

struct Installed {
  std::string name;
  std::string path;
  uint8_t format;
};

bool hasExtension(const std::string& name, std::initializer_list<const char*> extensions) {
  const std::string extension = std::filesystem::path(name).extension().string();
  for (const char* wanted : extensions)
    if (trvStricmp(extension.c_str(), wanted) == 0) return true;
  return false;
}

// The format of a font fontconfig lists whose program we embed: TrueType
// files, OpenType files of CFF outlines and Type 1 files; false for others.
bool embeddableFormat(FcPattern* font, const std::string& path, uint8_t* format) {
  FcChar8* text = nullptr;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &text) != FcResultMatch) return false;
  const std::string kind = reinterpret_cast<const char*>(text);
  const std::string name = std::filesystem::path(path).filename().string();
  if (kind == "TrueType" && isTrueTypeName(name)) *format = kInstalledTrueType;
  else if (kind == "CFF" && hasExtension(name, {".otf"})) *format = kInstalledCFF;
  else if (kind == "Type 1" && hasExtension(name, {".pfb", ".pfa", ".t1"})) *format = kInstalledType1;
  else return false;
  return true;
}

// Adds the font unless one of its name is listed already in a format we
// prefer (TrueType, then CFF, then Type 1), which one of a less preferred
// format gives way to: a CFF or Type 1 font is listed once a name, while
// TrueType files of one name all stay.
void addInstalled(std::vector<Installed>* fonts, std::map<std::string, std::size_t>* byName, Installed font) {
  auto [at, added] = byName->emplace(font.name, fonts->size());
  if (added) {
    fonts->push_back(std::move(font));
    return;
  }
  Installed& listed = (*fonts)[at->second];
  if (font.format == kInstalledTrueType && listed.format == kInstalledTrueType) fonts->push_back(std::move(font));
  else if (font.format < listed.format) listed = std::move(font);
}

bool acceptableName(const char* name) {
  return name && *name && std::strlen(name) <= kInstalledFontNameMax;
}

// The full name fontconfig keeps for a face: the English one when it has
// names in several languages, else its first; null for none.
const char* cachedFullName(FcPattern* font) {
  FcChar8* first = nullptr;
  FcChar8* name = nullptr;
  for (int k = 0; FcPatternGetString(font, FC_FULLNAME, k, &name) == FcResultMatch; ++k) {
    if (!first) first = name;
    FcChar8* language = nullptr;
    if (FcPatternGetString(font, FC_FULLNAMELANG, k, &language) == FcResultMatch &&
        std::strncmp(reinterpret_cast<const char*>(language), "en", 2) == 0)
      return reinterpret_cast<const char*>(name);
  }
  return reinterpret_cast<const char*>(first);
}

// The TrueType, CFF and Type 1 files fontconfig knows, each once with its
// first face's full name, all from fontconfig's cache: no font file is
// opened. A variable font lists its file under many instances; only the
// face itself counts.
int fontconfigFonts(std::vector<Installed>* fonts) {
  FcConfig* config = fcSharedConfig();
  if (!config) return trvSetError(kErrSystem, "fontconfig cannot load its configuration");
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* wanted =
      FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_FULLNAMELANG, FC_FONTFORMAT, static_cast<char*>(nullptr));
  FcFontSet* found = pattern && wanted ? FcFontList(config, pattern, wanted) : nullptr;
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  std::set<std::string> seen;
  std::map<std::string, std::size_t> byName;
  int rc = found ? 0 : trvSetError(kErrSystem, "fontconfig cannot list the installed fonts");
  for (int k = 0; rc == 0 && k < found->nfont; ++k) {
    FcPattern* font = found->fonts[k];
    FcChar8* file = nullptr;
    int index = -1;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch || index != 0)
      continue;
    const std::string path = reinterpret_cast<const char*>(file);
    const char* name = cachedFullName(font);
    uint8_t format = kInstalledTrueType;
    if (!embeddableFormat(font, path, &format) || !acceptableName(name)) continue;
    if (trvProgressMessage(bar, 0, "Loading fonts...")) rc = trvGetError();
    if (rc == 0 && seen.insert(path).second) addInstalled(fonts, &byName, {name, path, format});
  }
  if (found) FcFontSetDestroy(found);
  if (wanted) FcObjectSetDestroy(wanted);
  if (pattern) FcPatternDestroy(pattern);
  if (rc == 0) trvClearError();
  return rc;
}

// The full name of each file of a folder that has one, from its name table.
int folderFonts(const char* folder, std::vector<Installed>* fonts) {
  std::vector<std::string> files;
  if (int rc = folderFiles(folder, &files)) return rc;
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  for (const std::string& path : files) {
    if (trvProgressMessage(bar, 0, "Loading fonts...")) return trvGetError();
    TTFontNames names = {};
    if (fpTTReadFontFileNames(path.c_str(), &names) == 0 && acceptableName(names.fullName))
      fonts->push_back({names.fullName, path, kInstalledTrueType});
    fpTTFreeFontNames(&names);
  }
  trvClearError();
  return 0;
}

FontList* build(const char* folder, int32_t* count) {
  std::vector<Installed> fonts;
  const int listed = folder && *folder ? folderFonts(folder, &fonts) : fontconfigFonts(&fonts);
  if (listed != 0 || fonts.empty()) return nullptr;
  FontList* list = fpFontListCreate(static_cast<int32_t>(fonts.size()));
  if (!list) return nullptr;
  for (std::size_t k = 0; k < fonts.size(); ++k) {
    if (fpFontListSetFile(list, fonts[k].name.c_str(), fonts[k].path.c_str(), static_cast<int32_t>(k)) != 0) {
      fpFontListFree(list, static_cast<int32_t>(k));
      return nullptr;
    }
    list[k].format = fonts[k].format;
  }
  *count = static_cast<int32_t>(fonts.size());
  fpFontListSort(list, *count);
  return list;
}

}  // namespace

FontList* fpGetSystemFontList(FPDoc*, const char* folder, int32_t* count) {
  if (!gList) gList = build(folder && *folder ? folder : fpGetFontPath(), &gCount);
  *count = gList ? gCount : 0;
  return gList;
}

FontList* fpSystemFontListPeek(int32_t* count) {
  *count = gList ? gCount : 0;
  return gList;
}

void fpSystemFontListReset(FPDoc* doc) {
  for (int32_t k = 0; gList && k < gCount; ++k) {
    if (gList[k].fontDict && gList[k].fontDict->owner == doc) fpFontListForgetFonts(&gList[k], 1);
  }
}

void fpSystemFontListForgetDict(const FPDict* fontDict) {
  for (int32_t k = 0; gList && fontDict && k < gCount; ++k) {
    if (gList[k].fontDict == fontDict) fpFontListForgetFonts(&gList[k], 1);
  }
}

void fpSystemFontListFree() {
  fpFontListFree(gList, gCount);
  gList = nullptr;
  gCount = 0;
}
