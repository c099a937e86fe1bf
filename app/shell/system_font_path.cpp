/*
 * Finds a font folder by asking fontconfig for its directories, then a text file, and finally
 * prompts the user. The search order is fixed, and the text file is read only if none of
 * fontconfig's folders exists.
 */
#include "shell/system_font_path.h"

#include <fontconfig/fontconfig.h>

#include <fstream>

#include "core/base/file_utils.h"
#include "shell/app_context.h"
#include "shell/prompt.h"

namespace {

constexpr const char* kNoFontPath =
    "Cannot determine system font path. \n\nPlease write your system font path (typically "
    "/usr/share/fonts)\ninto a file called 'fontpath.txt' in the same folder as Folvo.cfg\nand restart Folvo.";

// Loading the configuration alone is enough for the folder list; no fonts are scanned.
std::vector<std::string> fontconfigFolders() {
  std::vector<std::string> folders;
  // A configuration of our own, freed here: the library's current one would
  // stay for the life of the process.
  FcConfig* config = FcInitLoadConfig();
  if (!config) return folders;
  if (FcStrList* list = FcConfigGetFontDirs(config)) {
    while (FcChar8* folder = FcStrListNext(list)) folders.emplace_back(reinterpret_cast<const char*>(folder));
    // The folder names were copied into strings above, so the list and then its configuration can
    // be released.
    FcStrListDone(list);
  }
  FcConfigDestroy(config);
  return folders;
}

}  // namespace

std::string readFontPathFile(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  const char* blanks = " \t\r\n";
  std::size_t first = line.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  // For "  /a b \r" the first kept index is 2 and the last is 5, giving the 4 characters "/a b".
  return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

std::string chooseSystemFontPath(const std::vector<std::string>& candidates, const std::string& fontPathFile) {
  for (const std::string& candidate : candidates) {
    if (trvFileExists(candidate.c_str())) return candidate;
  }
  std::string named = readFontPathFile(fontPathFile);
  if (!named.empty()) return named;
  appPrompt().message({kNoFontPath, "Folvo", PromptIcon::None});
  return {};
}

std::string getSystemFontPath() {
  // Dereferences the application context, which must exist by now.
  return chooseSystemFontPath(fontconfigFolders(), joinPath(getAppContext()->folders.program, "fontpath.txt"));
}
