// Building the list of installed TrueType fonts.
#include "fonts/list/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/objects/dict.h"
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

// The TrueType files fontconfig knows, each once (a variable font lists
// one file under many instances). A configuration of our own is loaded and
// dropped, so the process's default one is left alone.
int fontconfigFiles(std::vector<std::string>* files) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return trvSetError(kErrSystem, "fontconfig cannot load its configuration");
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
  FcFontSet* fonts = pattern && wanted ? FcFontList(config, pattern, wanted) : nullptr;
  std::set<std::string> seen;
  for (int k = 0; fonts && k < fonts->nfont; ++k) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &file) != FcResultMatch) continue;
    const std::string path = reinterpret_cast<const char*>(file);
    const std::string name = std::filesystem::path(path).filename().string();
    if (isTrueTypeName(name) && seen.insert(path).second) files->push_back(path);
  }
  const bool listed = fonts != nullptr;
  if (fonts) FcFontSetDestroy(fonts);
  if (wanted) FcObjectSetDestroy(wanted);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return listed ? 0 : trvSetError(kErrSystem, "fontconfig cannot list the installed fonts");
}

struct Installed {
  std::string name;
  std::string path;
};

// The full name of each file that has one.
int readNames(const std::vector<std::string>& files, std::vector<Installed>* fonts) {
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  for (const std::string& path : files) {
    if (trvProgressMessage(bar, 0, "Loading fonts...")) return trvGetError();
    TTFontNames names = {};
    if (fpTTReadFontFileNames(path.c_str(), &names) == 0 && names.fullName && *names.fullName &&
        std::strlen(names.fullName) <= kInstalledFontNameMax) {
      fonts->push_back({names.fullName, path});
    }
    fpTTFreeFontNames(&names);
  }
  trvClearError();
  return 0;
}

FontList* build(const char* folder, int32_t* count) {
  std::vector<std::string> files;
  const int listed = folder && *folder ? folderFiles(folder, &files) : fontconfigFiles(&files);
  std::vector<Installed> fonts;
  if (listed != 0 || readNames(files, &fonts) != 0 || fonts.empty()) return nullptr;
  FontList* list = fpFontListCreate(static_cast<int32_t>(fonts.size()));
  if (!list) return nullptr;
  for (std::size_t k = 0; k < fonts.size(); ++k) {
    if (fpFontListSetFile(list, fonts[k].name.c_str(), fonts[k].path.c_str(), static_cast<int32_t>(k)) != 0) {
      fpFontListFree(list, static_cast<int32_t>(k));
      return nullptr;
    }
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
