/*
 * Lets the user pick an existing folder from a tree or by typing its path, and make new folders on
 * the way. selection_ follows the tree, a path entered with Return and a folder just made, while
 * path_ is written when OK accepts the text field and is what the caller reads. The new-folder
 * button takes the browser's selection, asks for a name in a second modal dialog, makes the folder
 * and has the browser rebuild its tree on it. Both dialogs stay open while their OK handler
 * refuses the input.
 */
#include "wx/dialogs/folder_browser.h"

#include <filesystem>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/export_folder.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

// Applied to the text field itself, so a longer name cannot be typed; validateFolderName still
// judges what was entered.
constexpr int kFolderNameLimit = 130;

// The folder to start on: the one given when it is one, else the current one.
std::string startingFolder(const std::string& initial) {
  std::error_code error;
  // The error_code overload does not throw: a path that is missing or can't be read counts as no
  // folder.
  if (!initial.empty() && std::filesystem::is_directory(initial, error)) return initial;
  // A successful call clears `error`, so a failure left by the test above does not force the "/"
  // fallback.
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string("/") : current.string();
}

}  // namespace

CNewFolderButton::CNewFolderButton(CFolderBrowser* browser, wxWindow* parent)
    : wxButton(parent, wxID_ANY, "&New Folder..."), browser_(browser) {
  Bind(wxEVT_BUTTON, &CNewFolderButton::OnClick, this);
}

void CNewFolderButton::OnClick(wxCommandEvent&) {
  // A path typed but not yet entered with Return does not count here, since selection_ does not
  // follow keystrokes.
  const std::string selection = browser_->CurrentSelection();
  if (selection.empty()) return;
  CCreateFolderDialog dialog(browser_, selection);
  if (dialog.ShowModal() != wxID_OK) return;
  std::string made;
  if (makeExportFolder(selection, dialog.GetFolderName(), &made)) browser_->RefreshTree(made);
}

CFolderBrowser::CFolderBrowser(wxWindow* owner, const wxString& title, const std::string& initial)
    : wxDialog(owner, wxID_ANY, title, wxDefaultPosition, wxSize(420, 480), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  selection_ = startingFolder(initial);
  tree_ = new wxGenericDirCtrl(this, wxID_ANY, wxString::FromUTF8(selection_), wxDefaultPosition, wxSize(400, 320),
                               wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
  // wxTE_PROCESS_ENTER sends Return to OnTypedEnter; without it the key could press the default OK
  // button and close the dialog.
  typed_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(selection_), wxDefaultPosition, wxDefaultSize,
                          wxTE_PROCESS_ENTER);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new CNewFolderButton(this, this));
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(tree_, 1, wxEXPAND | wxALL, 8);
  column->Add(new wxStaticText(this, wxID_ANY, "&Folder:"), 0, wxLEFT | wxRIGHT, 8);
  column->Add(typed_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  column->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  SetDefaultItem(FindWindow(wxID_OK));
  // Bound once typed_ exists, because the handler writes to it, and before the SelectPath below.
  tree_->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, &CFolderBrowser::OnSelectionChanged, this);
  Bind(wxEVT_BUTTON, &CFolderBrowser::OnOk, this, wxID_OK);
  typed_->Bind(wxEVT_TEXT_ENTER, &CFolderBrowser::OnTypedEnter, this);
  tree_->SelectPath(wxString::FromUTF8(selection_));
}

// Return in the field goes to the folder typed, in the tree: the choice is
// OK's, as with a folder picked from the tree.
void CFolderBrowser::OnTypedEnter(wxCommandEvent&) {
  const std::string typed = typed_->GetValue().utf8_string();
  // A refused path leaves the tree, the selection and the typed text as they were.
  if (!acceptTypedFolder(typed)) return;
  tree_->ExpandPath(wxString::FromUTF8(typed));
  tree_->SelectPath(wxString::FromUTF8(typed));
  selection_ = typed;
  typed_->ChangeValue(wxString::FromUTF8(typed));
}

void CFolderBrowser::OnSelectionChanged(wxTreeEvent& event) {
  event.Skip();
  const std::string path = tree_->GetPath().utf8_string();
  // With no path from the tree, the last selection and the text shown are kept.
  if (path.empty()) return;
  selection_ = path;
  typed_->ChangeValue(wxString::FromUTF8(path));
}

void CFolderBrowser::RefreshTree(const std::string& path) {
  // The tree has to be read again before the path can be found in it, as the folder was made after
  // the tree was filled.
  tree_->ReCreateTree();
  tree_->ExpandPath(wxString::FromUTF8(path));
  tree_->SelectPath(wxString::FromUTF8(path));
  selection_ = path;
  typed_->ChangeValue(wxString::FromUTF8(path));
  // Focus moves to OK, so the next Return accepts the new folder.
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
}

// The folder typed wins over the tree's: it must be a folder.
void CFolderBrowser::OnOk(wxCommandEvent&) {
  const std::string typed = typed_->GetValue().utf8_string();
  // The event is not skipped, so returning here keeps the dialog open with the text still in the
  // field.
  if (!acceptTypedFolder(typed)) return;
  path_ = typed;
  EndModal(wxID_OK);
}

CCreateFolderDialog::CCreateFolderDialog(wxWindow* parent, const std::string& currentFolder)
    : wxDialog(parent, wxID_ANY, "Create New Folder") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, "Enter a name for the new folder that you want to create."), 0,
              wxALL, 10);
  auto* current = new wxStaticBoxSizer(wxVERTICAL, this, "Current Folder");
  current->Add(new wxStaticText(current->GetStaticBox(), wxID_ANY, wxString::FromUTF8(currentFolder)), 0, wxALL, 4);
  column->Add(current, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto* name = new wxStaticBoxSizer(wxVERTICAL, this, "New Folder Name");
  edit_ = new wxTextCtrl(name->GetStaticBox(), wxID_ANY);
  edit_->SetMaxLength(kFolderNameLimit);
  name->Add(edit_, 0, wxEXPAND | wxALL, 4);
  column->Add(name, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  edit_->SetFocus();
  Bind(wxEVT_BUTTON, &CCreateFolderDialog::OnOk, this, wxID_OK);
}

void CCreateFolderDialog::OnOk(wxCommandEvent&) {
  // An empty answer means the name is accepted, and name_ then holds what GetFolderName returns.
  const std::string refusal = validateFolderName(edit_->GetValue().utf8_string(), &name_);
  if (!refusal.empty()) {
    appPrompt().message({refusal, loadStringA(kStrAppTitle), PromptIcon::Exclamation, PromptButtons::Ok});
    return;
  }
  EndModal(wxID_OK);
}

// `path` must not be null, as it is read before the dialog opens. After Cancel the caller's string
// is unchanged.
bool browseForExportFolder(wxWindow* owner, const wxString& title, std::string* path) {
  CFolderBrowser browser(owner, title, *path);
  if (browser.ShowModal() != wxID_OK) return false;
  *path = browser.GetPath();
  return true;
}
