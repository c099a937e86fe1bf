// What is asked before a save: the user's name, the author of the changes,
// a password that a 128-bit encrypted document cannot be saved with, where
// to save, and whether to save changes before the document goes.
#include <string>

#include "core/security/security.h"
#include "core/security/security_keys.h"
#include "core/security/security_settings.h"
#include "shell/prompt.h"
#include "shell/save_target.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "shell/window_position.h"

namespace {

// A 128-bit (revision 3) document whose user password is 3 letters long.
bool needsLongerUserPassword(FPDoc* doc) {
  char user[kSecPasswordMaxBytes + 1] = {};
  return fpDocGetSecurityRevision(doc) > 2 && fpDocGetUserPassword(doc, user) == 3;
}

// Tells the user and lets the security settings change: false when cancelled.
bool changeUserPassword(FPDoc* doc) {
  const std::string text = std::string(loadStringA(kStrThreeLetterPassword)) + loadStringA(kStrChooseLongerPassword);
  const PromptAnswer answer = appPrompt().message(
      {text, loadStringA(kStrAppTitle), PromptIcon::Exclamation, PromptButtons::OkCancel});
  return answer == PromptAnswer::Ok && appPrompt().securitySettings(doc);
}

// "Save changes to <name>?" with Save, Don't Save and Cancel.
PromptMessage saveChangesQuestion(const std::string& name) {
  return {"Save changes to " + name + "?", loadStringA(kStrAppTitle), PromptIcon::Question,
          PromptButtons::SaveDontSaveCancel};
}

}  // namespace

bool CSollexVantaDoc::DoSave(const std::string& target, const std::function<std::string()>& chooseTarget) {
  if (!doc_) return false;
  if (!hasUserName() && !askUserName()) return false;
  while (needsLongerUserPassword(doc_.get())) {
    if (!changeUserPassword(doc_.get())) return false;
  }
  std::string file = target;
  if (file.empty() && chooseTarget) file = chooseTarget();
  if (file.empty()) return false;
  const bool saved = OnSaveDocument(file);
  fromAutosave_ = false;
  return saved;
}

bool CSollexVantaDoc::Save() {
  return DoSave(untitled_ ? std::string() : path_, [this] { return AskSaveTarget(); });
}

bool CSollexVantaDoc::SaveAs() {
  return DoSave(std::string(), [this] { return AskSaveTarget(); });
}

std::string CSollexVantaDoc::AskSaveTarget() const {
  SaveFileQuestion question;
  question.title = "Save As";
  question.filter = loadStringA(kStrOpenFilter);
  question.defaultExtension = "pdf";
  question.defaultName = untitled_ ? std::string(kUntitledName) + ".pdf" : GetTitle();
  std::string path;
  return askSaveTarget(&question, ".pdf", &path) ? path : std::string();
}

bool CSollexVantaDoc::SaveModified() {
  if (!doc_ || !modified_) return true;
  switch (appPrompt().message(saveChangesQuestion(GetDisplayName()))) {
    case PromptAnswer::Yes: return Save() && !modified_;
    case PromptAnswer::No: return true;
    default: return false;
  }
}
