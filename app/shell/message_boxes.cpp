/*
 * Builds the texts of the application's boxes and shows them through the prompt. The formatters
 * read the toolkit's current error at the moment of the call, so they must run before anything
 * clears or replaces it. Boxes are modelled on one helper that sets caption, icon and buttons; the
 * clipping question goes to the prompt directly because it may need a third button.
 */
#include "shell/message_boxes.h"

#include "core/base/error_status.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

PromptAnswer ask(const std::string& text, PromptIcon icon, bool yesNo) {
  PromptMessage message;
  message.text = text;
  message.caption = loadStringA(kStrAppTitle);
  message.icon = icon;
  message.buttons = yesNo ? PromptButtons::YesNo : PromptButtons::Ok;
  return appPrompt().message(message);
}

}  // namespace

std::string formatErrorMessage(const std::string& text) {
  std::string reason = trvGetErrorMsg();
  if (reason.empty()) reason = trvErrorString();
  // Only an ASCII small letter is raised, so "file is damaged" ends up as "File is damaged." and a
  // message starting with any other byte keeps it.
  if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
  if (!reason.empty() && reason.back() != '.') reason += '.';
  return text + "\n\n" + reason;
}

std::string fileNotFoundMessage(const std::string& path) {
  std::string text = loadStringA(kStrFileNotFound);
  const std::size_t at = text.find("%s");
  // Only the first "%s" is replaced, so one inside the path stays as it is; a string without the
  // mark is returned unchanged.
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

std::string formatToolkitMessage(const std::string& text) {
  return text + ": " + errorTextFor(trvGetError()) + ", " + trvGetErrorMsg();
}

std::string formatEngineError() { return std::string(trvErrorString()) + ": " + trvGetErrorMsg(); }

bool showAppMessage(const std::string& text, const char* /*caption*/, bool yesNo, bool withError) {
  PromptAnswer answer = withError ? ask(formatErrorMessage(text), PromptIcon::Stop, yesNo)
                                  : ask(text, PromptIcon::Exclamation, yesNo);
  // Both OK and Yes pass this test, which lets one result serve boxes with either set of buttons.
  return answer != PromptAnswer::No;
}

bool showToolkitMessage(const std::string& text, bool yesNo, bool withError) {
  return showAppMessage(formatToolkitMessage(text), nullptr, yesNo, withError);
}

void showEngineError() { ask(formatEngineError(), PromptIcon::Stop, false); }

void showMessage(const char* text) { ask(text ? text : "", PromptIcon::Exclamation, false); }

PromptAnswer askDeleteHidingClip(bool replaceAllRunning) {
  return appPrompt().message({loadStringA(kStrTextHiddenByClip), loadStringA(kStrAppTitle), PromptIcon::Question,
                              replaceAllRunning ? PromptButtons::YesNoCancel : PromptButtons::YesNo});
}
