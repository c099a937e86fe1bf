/*
 * Checks a typed folder name, builds its path under the selected folder and creates it, telling
 * file system failures through the prompt. makeExportFolder runs the sequence: the selection is
 * tested first, then the name is validated, joined and created. A path is handed back only when a
 * folder really exists there.
 */
#include "shell/export_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBlank = " \t\r\n\f\v";
constexpr const char* kForbiddenInNames = "<>:/\\|*?";

// The first snprintf only measures; the second fills the string, its terminator landing on the
// string's own. A failed measurement gives an empty text.
std::string formatted(int stringId, const std::string& text) {
  const char* pattern = loadStringA(stringId);
  const int size = std::snprintf(nullptr, 0, pattern, text.c_str());
  std::string result(size > 0 ? size : 0, '\0');
  std::snprintf(result.data(), result.size() + 1, pattern, text.c_str());
  return result;
}

void tell(const std::string& text, PromptIcon icon) {
  appPrompt().message({text, loadStringA(kStrAppTitle), icon, PromptButtons::Ok});
}

}  // namespace

bool isDriveRoot(const std::string& path) {
  if (path == "/") return true;
  // Matches "C:" and "C:\", but not "C:/" or anything longer.
  return path.size() <= 3 && path.size() >= 2 && path[1] == ':' && (path.size() == 2 || path[2] == '\\');
}

std::string validateFolderName(const std::string& typed, std::string* name) {
  // Blanks inside the name stay: "  a b " becomes "a b". `*name` is written even when the name is
  // then refused.
  const std::size_t first = typed.find_first_not_of(kBlank);
  *name = first == std::string::npos ? std::string() : typed.substr(first, typed.find_last_not_of(kBlank) - first + 1);
  if (name->empty() || *name == "." || *name == "..") return formatted(kStrFolderNameReserved, *name);
  if (name->find_first_of(kForbiddenInNames) != std::string::npos) return formatted(kStrFolderNameInvalidChars, *name);
  return {};
}

std::string newFolderPath(const std::string& selection, const std::string& name) {
  std::string base = selection;
  // Stripping a root's separator avoids a double one: "/" gives "/name" and "C:\" gives "C:/name".
  if (isDriveRoot(base)) {
    while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  }
  return base + "/" + name;
}

bool makeExportFolder(const std::string& selection, const std::string& typed, std::string* made) {
  if (selection.empty()) return false;
  std::error_code error;
  if (!isDriveRoot(selection) && !fs::is_directory(selection, error)) {
    const bool gone = !fs::exists(selection, error);
    tell(formatted(gone ? kStrFolderGone : kStrFolderNotFolder, selection), PromptIcon::Stop);
    return false;
  }
  std::string name;
  // A refused name is not told here; a caller that wants the message gets it from
  // validateFolderName.
  if (!validateFolderName(typed, &name).empty()) return false;
  const std::string path = newFolderPath(selection, name);
  // create_directory returns false for a folder that already exists, so that case is tested first
  // and counts as success.
  if (fs::is_directory(path, error) || fs::create_directory(path, error)) {
    *made = path;
    return true;
  }
  tell(formatted(kStrCannotCreateFolder, path) + ": " + error.message(), PromptIcon::Stop);
  return false;
}

bool acceptTypedFolder(const std::string& typed) {
  std::error_code error;
  if (!typed.empty() && fs::is_directory(typed, error)) return true;
  tell(formatted(kStrInvalidFolderName, typed), PromptIcon::Exclamation);
  return false;
}
