/*
 * Runs the save dialog, derives the name to write and asks before an existing file is replaced.
 * The caller's function makes that name from the typed one, and the existence check uses the
 * result. Nothing is written here: the caller gets the name, or false with its `*path` untouched.
 */
#include "shell/save_target.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
  // Without this test the start position computed below would lie before the beginning of a
  // shorter text.
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

bool mayReplace(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return true;
  PromptMessage message;
  message.text = path + " already exists.\nDo you want to replace it?";
  message.caption = kConfirmSaveCaption;
  message.icon = PromptIcon::Exclamation;
  message.buttons = PromptButtons::YesNo;
  return appPrompt().message(message) == PromptAnswer::Yes;
}

}  // namespace

std::string savedFileName(const std::string& typed, const std::string& extension) {
  return extension.empty() || endsWithIgnoringCase(typed, extension) ? typed : typed + extension;
}

std::string withDefaultExtension(const std::string& typed, const std::string& extension) {
  // Just the last path part counts: "v1.2/t" gets the extension, and so does ".txt", whose leading
  // dot starts no extension.
  return std::filesystem::path(typed).filename().has_extension() ? typed : typed + extension;
}

bool askSaveTarget(SaveFileQuestion* question, const WrittenName& written, std::string* path) {
  std::string typed;
  if (!appPrompt().saveFile(question, &typed)) return false;
  const std::string name = written(*question, typed);
  if (!mayReplace(name)) return false;
  *path = name;
  return true;
}

bool askSaveTarget(SaveFileQuestion* question, const std::string& extension, std::string* path) {
  return askSaveTarget(
      question, [&extension](const SaveFileQuestion&, const std::string& typed) { return savedFileName(typed, extension); },
      path);
}
