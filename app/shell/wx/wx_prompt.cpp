/*
 * Asks the user questions through modal wxWidgets boxes and turns each outcome into a plain answer
 * or a filled-in string. Texts go in as UTF-8, and the password and user name come back as UTF-8.
 * Those two strings are written only when the dialog ends with OK, so a cancelled dialog leaves
 * the caller's value as it was.
 */
#include "shell/wx/wx_prompt.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "dialogs/browse_folder.h"
#include "dialogs/password_dialog.h"
#include "dialogs/user_name_dialog.h"

namespace {

long iconStyle(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Exclamation:
      return wxICON_EXCLAMATION;
    case PromptIcon::Stop:
      return wxICON_ERROR;
    case PromptIcon::Question:
      return wxICON_QUESTION;
    // Leaves the switch, so that values outside the enumeration share the same return.
    case PromptIcon::None:
      break;
  }
  return wxICON_NONE;
}

// Boxes are owned by the main window when there is one.
wxWindow* owner() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

}  // namespace

PromptAnswer WxPrompt::message(const PromptMessage& message) {
  long buttons = message.buttons == PromptButtons::YesNo      ? wxYES_NO
                 : message.buttons == PromptButtons::OkCancel ? wxOK | wxCANCEL
                                                              : wxOK;
  wxMessageDialog box(owner(), wxString::FromUTF8(message.text), wxString::FromUTF8(message.caption),
                      buttons | iconStyle(message.icon));
  int answer = box.ShowModal();
  // With a lone OK button there is nothing to tell apart, so a box closed by any other means
  // counts as Ok too.
  if (message.buttons == PromptButtons::Ok) return PromptAnswer::Ok;
  if (message.buttons == PromptButtons::OkCancel) return answer == wxID_OK ? PromptAnswer::Ok : PromptAnswer::Cancel;
  // Whatever is not an explicit Yes counts as No.
  return answer == wxID_YES ? PromptAnswer::Yes : PromptAnswer::No;
}

bool WxPrompt::password(const std::string& prompt, std::string* password) {
  PasswordDlg dialog(owner(), wxString::FromUTF8(prompt));
  if (dialog.ShowModal() != wxID_OK) return false;
  *password = dialog.GetPassword().utf8_string();
  return true;
}

bool WxPrompt::userName(std::string* name) {
  // The name passed in goes to the dialog, so *name is both input and result.
  CUserNameDialog dialog(owner(), wxString::FromUTF8(*name));
  if (dialog.ShowModal() != wxID_OK) return false;
  *name = dialog.GetUserName().utf8_string();
  return true;
}

bool WxPrompt::folder(const std::string& title, std::string* folder) {
  return browseForFolder(owner(), wxString::FromUTF8(title), folder);
}
