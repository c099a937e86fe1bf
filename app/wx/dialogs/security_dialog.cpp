/*
 * Shows and changes a document's security choices. They are read into choices_, shown by
 * ShowChoices, and gathered again by ReadControls on OK. What can be edited depends on
 * ownerRights_ and the level, and UpdateEnabling works that out afresh from the controls after a
 * change. Without owner rights the controls are locked until OnModify gets the right password,
 * then reloads the choices. choices_ keeps the values as last read, which lets OnOk tell old
 * passwords from new ones.
 */
#include "wx/dialogs/security_dialog.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/base/engine_settings.h"
#include "core/security/security.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

wxChoice* listOf(wxWindow* parent, std::initializer_list<const char*> items) {
  auto* list = new wxChoice(parent, wxID_ANY);
  for (const char* item : items) list->Append(item);
  return list;
}

std::string textOf(const wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }

}  // namespace

CSecurityDialog::CSecurityDialog(wxWindow* parent, FPDoc* doc)
    : wxDialog(parent, wxID_ANY, "Document Security"),
      doc_(doc),
      choices_(readSecurityChoices(doc)),
      ownerRights_(hasOwnerRights(doc)) {
  // The position in this list is the level itself, compared with kSecurityNone, kSecurityStandard
  // and kSecurityStrong, so the items cannot be reordered alone.
  level_ = listOf(this, {"None", "Standard (Acrobat 3 & above)", "Strong (Acrobat 5 & above)"});
  userRequired_ = new wxCheckBox(this, wxID_ANY, "Required to &Open Document");
  user_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  ownerRequired_ = new wxCheckBox(this, wxID_ANY, "&Required to Change Security");
  owner_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  editing_ = new wxCheckBox(this, wxID_ANY, "&Editing:");
  standardEditing_ = listOf(this, {"Content Only", "Comments & Form-Filling", "Everything"});
  strongEditing_ = listOf(this, {"Only Document Assembly", "Only Form-Filling & Signing",
                                 "Commenting, Form-Filling & Signing", "Everything"});
  // Both editing lists are as wide as the wider: the level swaps them in
  // one place without the dialog's width changing.
  const int listWidth = std::max(standardEditing_->GetBestSize().x, strongEditing_->GetBestSize().x);
  standardEditing_->SetMinSize(wxSize(listWidth, -1));
  strongEditing_->SetMinSize(wxSize(listWidth, -1));
  printing_ = new wxCheckBox(this, wxID_ANY, "&Printing:");
  quality_ = listOf(this, {"High Quality", "Low Quality"});
  copying_ = new wxCheckBox(this, wxID_ANY, "&Copying / Extracting Content");
  accessibility_ = new wxCheckBox(this, wxID_ANY, "&Accessibility");
  modify_ = new wxButton(this, wxID_ANY, "&Modify...");
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->Add(new wxStaticText(this, wxID_ANY, "Security &Level:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(level_);
  grid->Add(userRequired_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(user_);
  grid->Add(ownerRequired_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(owner_);
  grid->Add(editing_, 0, wxALIGN_CENTER_VERTICAL);
  // Both editing lists share one grid cell through this inner sizer. A hidden list takes no room
  // in it, so the visible one sits in the same place either way.
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  lists->Add(standardEditing_);
  lists->Add(strongEditing_);
  grid->Add(lists);
  grid->Add(printing_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(quality_);
  grid->Add(copying_);
  grid->Add(accessibility_);
  grid->Add(modify_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  // Must follow SetSizerAndFit: it ends in UpdateEnabling, which asks GetSizer() for the needed
  // size and would get null before the sizer is set.
  ShowChoices();
  for (wxWindow* control : std::initializer_list<wxWindow*>{level_, userRequired_, ownerRequired_, editing_, printing_})
    control->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
  // The level is a list, so its changes arrive as a choice event and need their own binding.
  level_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateEnabling(); });
  modify_->Bind(wxEVT_BUTTON, &CSecurityDialog::OnModify, this);
  Bind(wxEVT_BUTTON, &CSecurityDialog::OnOk, this, wxID_OK);
  level_->SetFocus();
}

// Setting values from code raises no check box or choice event, so UpdateEnabling is called once
// at the end, when the controls are all filled and it can read them together.
void CSecurityDialog::ShowChoices() {
  level_->SetSelection(choices_.level);
  userRequired_->SetValue(choices_.userRequired);
  user_->SetValue(wxString::FromUTF8(choices_.userPassword));
  ownerRequired_->SetValue(choices_.ownerRequired);
  owner_->SetValue(wxString::FromUTF8(choices_.ownerPassword));
  editing_->SetValue(choices_.editing);
  standardEditing_->SetSelection(choices_.standardEditing);
  strongEditing_->SetSelection(choices_.strongEditing);
  printing_->SetValue(choices_.printing);
  // Position 0 is high quality and 1 is low; ReadControls turns it back the same way.
  quality_->SetSelection(choices_.lowQualityPrint ? 1 : 0);
  copying_->SetValue(choices_.copying);
  accessibility_->SetValue(choices_.accessibility);
  UpdateEnabling();
}

SecurityChoices CSecurityDialog::ReadControls() const {
  // Starting from choices_ carries over anything in it that no control sets. Disabled and hidden
  // controls are read too, so both editing lists keep their selections whichever level is chosen.
  SecurityChoices c = choices_;
  c.level = level_->GetSelection();
  c.userRequired = userRequired_->GetValue();
  c.userPassword = textOf(user_);
  c.ownerRequired = ownerRequired_->GetValue();
  c.ownerPassword = textOf(owner_);
  c.editing = editing_->GetValue();
  c.standardEditing = standardEditing_->GetSelection();
  c.strongEditing = strongEditing_->GetSelection();
  c.printing = printing_->GetValue();
  c.lowQualityPrint = quality_->GetSelection() == 1;
  c.copying = copying_->GetValue();
  c.accessibility = accessibility_->GetValue();
  return c;
}

void CSecurityDialog::UpdateEnabling() {
  const int level = level_->GetSelection();
  // Permissions and passwords can be edited when the owner's rights are held and some security is
  // chosen. With rights but level None, just the level list stays usable; without rights, just
  // "Modify".
  const bool open = ownerRights_ && level != kSecurityNone;
  level_->Enable(ownerRights_);
  modify_->Enable(!ownerRights_);
  userRequired_->Enable(open);
  ownerRequired_->Enable(open);
  user_->Enable(open && userRequired_->GetValue());
  owner_->Enable(open && ownerRequired_->GetValue());
  editing_->Enable(open);
  printing_->Enable(open);
  copying_->Enable(open);
  accessibility_->Enable(open && level == kSecurityStrong);
  // At the standard level accessibility is no separate choice and mirrors the editing box, so
  // ticking "Editing" ticks it as well. It is disabled at that level and can be set by hand at the
  // strong one.
  if (level == kSecurityStandard) accessibility_->SetValue(editing_->GetValue());
  // Exactly one list is shown; level None shows the standard one, though disabled.
  standardEditing_->Show(level != kSecurityStrong);
  strongEditing_->Show(level == kSecurityStrong);
  standardEditing_->Enable(open && editing_->GetValue());
  strongEditing_->Enable(open && editing_->GetValue());
  quality_->Enable(open && level == kSecurityStrong && printing_->GetValue());
  // The dialog grows when what it shows needs more room, never cuts it off.
  const wxSize needed = GetSizer()->ComputeFittingWindowSize(this), now = GetSize();
  if (needed.x > now.x || needed.y > now.y) SetSize(std::max(needed.x, now.x), std::max(needed.y, now.y));
  // Needed even when the size stays the same, since the swapped list still has to be placed.
  Layout();
}

void CSecurityDialog::OnModify(wxCommandEvent&) {
  std::string password;
  PasswordQuestion master;
  master.caption = "Master Password";
  master.prompt = loadStringA(kStrSpecifyOwnerPassword);
  // A wrong password goes through `continue`, which counts the failure and asks again. Cancelling
  // the prompt ends the loop with the rights and choices unchanged.
  for (; appPrompt().password(master, &password); ++master.failedAttempts) {
    const int length = static_cast<int>(password.size());
    if (!fpDocCheckOwnerPassword(doc_, password.data(), length)) continue;
    fpSetOpenOwnerPassword(password.data(), length);
    ownerRights_ = true;
    // Read again now that the password has been accepted, which replaces what was read when the
    // dialog opened.
    choices_ = readSecurityChoices(doc_);
    // Put in by hand after the reload, so that the field shows it and OnOk compares against it
    // when deciding about a new owner password.
    choices_.ownerPassword = password;
    ShowChoices();
    return;
  }
}

void CSecurityDialog::OnOk(wxCommandEvent&) {
  if (!ownerRights_) {
    // Without owner rights nothing could be edited, so OK ends as Cancel and the caller is not
    // told of a change.
    EndModal(wxID_CANCEL);
    return;
  }
  SecurityChoices c = ReadControls();
  // A change not confirmed keeps the password as it was.
  if (c.ownerRequired && !confirmNewPassword(c.ownerPassword, choices_.ownerPassword, kStrSpecifyOwnerPassword))
    c.ownerPassword = choices_.ownerPassword;
  if (c.userRequired && !confirmNewPassword(c.userPassword, choices_.userPassword, kStrSpecifyUserPassword))
    c.userPassword = choices_.userPassword;
  // A refusal leaves the dialog open with the typed texts in place. choices_ has not been changed
  // either, so the next OK compares with the same old passwords and may ask for confirmation
  // again.
  if (!applySecurityChoices(doc_, c)) {
    appPrompt().message({kSecurityShortPassword, "Document Security", PromptIcon::Exclamation, PromptButtons::Ok});
    return;
  }
  EndModal(wxID_OK);
}
