/*
 * Builds two small modal dialogs that hold their result in a member for the caller to read after
 * the dialog closes. The properties dialog edits its own copy of the article's info and moves text
 * between copy and fields through one two-way exchange. The delete dialog records which button
 * ended it. Both restore their position at the end of construction and save it on destruction.
 */
#include "wx/dialogs/article_dialogs.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"
#include "wx/base/wx_istr.h"

namespace {

constexpr int kIdTitle = 281, kIdSubject = 282, kIdAuthor = 200, kIdKeywords = 283;
constexpr int kIdBead = 617, kIdArticle = 615;

wxTextCtrl* addField(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label) {
  auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(280, -1));
  grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(field, 1, wxEXPAND);
  return field;
}

void exchange(wxTextCtrl* field, std::u16string* text, bool save) {
  if (save) {
    *text = istrFromWx(field->GetValue());
  } else {
    // ChangeValue, unlike SetValue, sends no text event.
    field->ChangeValue(wxFromIstr(*text));
  }
}

}  // namespace

CArticlePropsDialog::CArticlePropsDialog(wxWindow* parent, const ArticleInfo& info)
    : wxDialog(parent, wxID_ANY, "Article Properties"), info_(info) {
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  // Column 1 holds the fields, so they take up extra width and the labels do not.
  grid->AddGrowableCol(1);
  title_ = addField(this, grid, kIdTitle, "&Title:");
  subject_ = addField(this, grid, kIdSubject, "&Subject:");
  author_ = addField(this, grid, kIdAuthor, "&Author:");
  keywords_ = addField(this, grid, kIdKeywords, "&Keywords:");
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 1, wxEXPAND | wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, &CArticlePropsDialog::OnOk, this, wxID_OK);
  // Needs all four fields to exist, as it writes into each of them.
  DoDataExchange(false);
  title_->SetFocus();
  title_->SelectAll();
  restoreWindowPosition("ArticleProperties", this);
}

// Runs however the dialog was closed, so the place is kept after Cancel too.
CArticlePropsDialog::~CArticlePropsDialog() { saveWindowPosition("ArticleProperties", this); }

void CArticlePropsDialog::DoDataExchange(bool save) {
  exchange(author_, &info_.author, save);
  exchange(keywords_, &info_.keywords, save);
  exchange(subject_, &info_.subject, save);
  exchange(title_, &info_.title, save);
}

// The fields are read back only here, so after Cancel GetInfo still returns the entries the dialog
// was opened with.
void CArticlePropsDialog::OnOk(wxCommandEvent&) {
  DoDataExchange(true);
  EndModal(wxID_OK);
}

CBoxChoiceDialog::CBoxChoiceDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Delete Article") {
  bead_ = new wxButton(this, kIdBead, "&Box");
  auto* article = new wxButton(this, kIdArticle, "Entire &Article");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(bead_, 0, wxRIGHT, 6);
  buttons->Add(article, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, "\nDelete this box or the entire article?"), 0, wxALL, 12);
  column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
  SetSizerAndFit(column);
  bead_->SetDefault();
  bead_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(kBoxChoiceBead); });
  article->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(kBoxChoiceArticle); });
  restoreWindowPosition("DeleteArticle", this);
}

CBoxChoiceDialog::~CBoxChoiceDialog() { saveWindowPosition("DeleteArticle", this); }

// With the box button disabled, the focus moves to the other choice so that the keyboard still has
// a usable button.
void CBoxChoiceDialog::SetSingleBead(bool single) {
  bead_->Enable(!single);
  if (single) FindWindow(kIdArticle)->SetFocus();
}

// Both choices end with wxID_OK, so the caller tells them apart by GetChoice. The Cancel button
// does not come through here and leaves kBoxChoiceCancel in place.
void CBoxChoiceDialog::Choose(int choice) {
  choice_ = choice;
  EndModal(wxID_OK);
}
