/*
 * Edits a link's action, magnification and target through a modeless dialog, with a small modal
 * one for web addresses. User choices go into rules_, and ShowState copies the resulting state
 * back to the controls, so the rules and not the widgets hold the truth. The owner calls SetLink
 * to prepare the dialog, and closed_ reports OK or Cancel, upon which the owner can read the
 * rules. The address dialog writes straight into the same rules.
 */
#include "wx/dialogs/link_dialog.h"

#include <wx/sizer.h>

#include "doc/annotitems/annot_item.h"
#include "shell/link_edit.h"
#include "wx/base/window_place.h"

namespace {

constexpr int kIdType = 771;
constexpr int kIdMagnification = 779;
constexpr int kIdChoose = 923;

wxString fromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

// `closed` must hold a callable: OnOK and OnCancel call it untested, and an empty std::function
// throws.
CLinkDialog::CLinkDialog(wxWindow* parent, std::function<void(bool accepted)> closed)
    : CDialog(parent, wxID_ANY, "Link Properties"), closed_(std::move(closed)) {
  type_ = new wxChoice(this, kIdType);
  for (const char* item : {"Go To View", "Open File", "World Wide Web Link"}) type_->Append(item);
  magnification_ = new wxChoice(this, kIdMagnification);
  for (const char* item : {"Fit in Window", "Fixed", "Fit View"}) magnification_->Append(item);
  explanation_ = new wxStaticText(this, 1132, wxEmptyString, wxDefaultPosition, wxSize(360, 40));
  urlNote_ = new wxStaticText(this, 1134, wxEmptyString);
  magnificationLabel_ = new wxStaticText(this, 1136, "Magnification:");
  magnificationNote_ = new wxStaticText(this, 1138, wxEmptyString, wxDefaultPosition, wxSize(360, 40));
  choose_ = new wxButton(this, kIdChoose, "Select File...");
  targetLabel_ = new wxStaticText(this, 1139, "File:");
  target_ = new wxStaticText(this, 1140, wxEmptyString, wxDefaultPosition, wxSize(300, -1),
                             wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);

  auto* action = new wxStaticBoxSizer(wxVERTICAL, this, "Action:");
  action->Add(type_, 0, wxALL, 4);
  action->Add(explanation_, 0, wxALL | wxEXPAND, 4);
  action->Add(magnificationLabel_, 0, wxLEFT | wxTOP, 4);
  action->Add(magnification_, 0, wxALL, 4);
  action->Add(magnificationNote_, 0, wxALL | wxEXPAND, 4);
  action->Add(urlNote_, 0, wxALL, 4);
  action->Add(choose_, 0, wxALL, 4);
  auto* target = new wxBoxSizer(wxHORIZONTAL);
  target->Add(targetLabel_, 0, wxRIGHT, 6);
  target->Add(target_, 1);
  action->Add(target, 0, wxALL | wxEXPAND, 4);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(action, 1, wxALL | wxEXPAND, 8);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  // Fitted while all the controls are still shown, which reserves room for those that ShowState
  // later hides or shows.
  SetSizerAndFit(column);

  type_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    rules_.SelectType(type_->GetSelection());
    ShowState();
  });
  magnification_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    rules_.SelectMagnification(magnification_->GetSelection());
    ShowState();
  });
  choose_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseTarget(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  // Closing the window counts as Cancel. The event is not skipped, so the dialog is hidden and can
  // be used again.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
  // Needs the controls made above, since it ends in ShowState.
  OnInitDialog();
  restoreWindowPosition("LinkDialog", this);
}

CLinkDialog::~CLinkDialog() { OnDestroy(); }

void CLinkDialog::OnInitDialog() {
  rules_.OnInitDialog();
  ShowState();
}

void CLinkDialog::OnDestroy() { saveWindowPosition("LinkDialog", this); }

// Brings every control in line with the rules. Call it after a change to them that can alter more
// than the target text.
void CLinkDialog::ShowState() {
  const LinkDialogState& state = rules_.State();
  type_->SetSelection(state.type);
  magnification_->SetSelection(state.magnification);
  explanation_->SetLabel(fromUtf8(state.explanation));
  urlNote_->SetLabel(fromUtf8(state.urlNote));
  magnificationNote_->SetLabel(fromUtf8(state.magnificationNote));
  choose_->SetLabel(fromUtf8(state.chooseButton));
  targetLabel_->SetLabel(fromUtf8(state.targetLabel));
  for (wxWindow* control : {static_cast<wxWindow*>(magnificationLabel_), static_cast<wxWindow*>(magnification_),
                            static_cast<wxWindow*>(magnificationNote_)})
    control->Show(state.showMagnification);
  choose_->Show(state.showChooseButton);
  urlNote_->Show(state.showUrlNote);
  targetLabel_->Show(state.showTarget);
  target_->Show(state.showTarget);
  UpdateTargetLabel();
  // Showing and hiding controls does not move the others; the sizers have to be run again.
  Layout();
}

void CLinkDialog::UpdateTargetLabel() { target_->SetLabel(fromUtf8(rules_.State().target)); }

void CLinkDialog::SetPoints(ViewPoint first, ViewPoint second) {
  scroll_[0] = first;
  scroll_[1] = second;
}

void CLinkDialog::SetLink(AnnotItem* link, ViewPoint first, ViewPoint second) {
  // The same dialog serves one link after another, so the rules are initialised again before
  // anything is loaded.
  rules_.OnInitDialog();
  SetPoints(first, second);
  if (link) {
    const FPRect& rect = link->rect;
    pagePoints_[0] = {rect.left, rect.top};
    pagePoints_[1] = {rect.right, rect.bottom};
    const char* action = trvAnnotGetActionName(link);
    // A null action name is passed on as empty text.
    rules_.LoadLink(action ? action : "", trvAnnotGetDestFitKind(link), linkItemTarget(link));
  }
  // Runs for a null link too, to show the freshly initialised rules.
  ShowState();
}

// Acts on the type the rules hold; for a type other than a file or a web link it just refreshes
// the target text.
void CLinkDialog::OnChooseTarget() {
  const int type = rules_.State().type;
  if (type == kLinkTypeOpenFile) {
    // linkFolder_ is a member, so it outlasts the call and is there for the next choice of a file.
    chooseLinkFile(&rules_, &linkFolder_);
  } else if (type == kLinkTypeWebLink) {
    CEditUrlDialog edit(this);
    edit.Init(this);
    // The result can be ignored: OK has already stored the address in the rules, and Cancel
    // changes nothing.
    edit.ShowModal();
  }
  UpdateTargetLabel();
}

void CLinkDialog::OnOK() {
  rules_.SelectType(type_->GetSelection());
  // The owner is told first, while the dialog is still on screen with its state in place.
  closed_(true);
  // Modeless, so it is hidden rather than ended with EndModal, and the object stays ready for the
  // next SetLink.
  Hide();
}

void CLinkDialog::OnCancel() {
  closed_(false);
  Hide();
}

CEditUrlDialog::CEditUrlDialog(wxWindow* parent) : CDialog(parent, wxID_ANY, "Edit URL for Link") {
  url_ = new wxTextCtrl(this, 1141, wxEmptyString, wxDefaultPosition, wxSize(360, -1));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, 277, "&URL:"), 0, wxLEFT | wxTOP, 8);
  column->Add(url_, 0, wxALL | wxEXPAND, 8);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// Called before ShowModal. With a null `link` the field stays empty and OK merely closes the
// dialog.
void CEditUrlDialog::Init(CLinkDialog* link) {
  link_ = link;
  if (link) url_->SetValue(fromUtf8(link->GetTarget()));
  // The address is what the dialog is for: typed at once, replacing the old one.
  url_->SetFocus();
  url_->SelectAll();
}

void CEditUrlDialog::OnOK() {
  if (link_) {
    link_->Rules().SetUrl(url_->GetValue().utf8_string());
    // The label does not follow the rules by itself, so the new address is shown explicitly.
    link_->UpdateTargetLabel();
  }
  // This dialog runs modally, so ending the loop is what returns control to OnChooseTarget.
  EndModal(wxID_OK);
}
