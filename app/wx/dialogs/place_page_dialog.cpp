/*
 * Asks which page of another PDF to place and keeps the answer as an index from 0. OnOk turns the
 * typed text into that index through placePageIndex, and only an accepted page is stored and
 * closes the dialog.
 */
#include "wx/dialogs/place_page_dialog.h"

#include <filesystem>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/prompt.h"
#include "view/place_page.h"
#include "wx/base/digits_field.h"
#include "wx/base/window_place.h"

namespace {

constexpr const char* kPlacePageWindowKey = "PlacePageDialog";

}  // namespace

CPlacePageDialog::CPlacePageDialog(wxWindow* parent, const std::string& path, int pageCount)
    : wxDialog(parent, wxID_ANY, "Place PDF"), pageCount_(pageCount) {
  page_edit_ = makeDigitsField(this, "1");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "&Use page:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(page_edit_, 0, wxRIGHT, 6);
  row->Add(new wxStaticText(this, wxID_ANY, wxString::Format("of %d", pageCount)), 0, wxALIGN_CENTER_VERTICAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxALL, 12);
  // Only the last part of the path is shown: "/docs/plan.pdf" appears as "plan.pdf".
  const std::string name = std::filesystem::path(path).filename().string();
  column->Add(new wxStaticText(this, wxID_ANY, "From file: " + wxString::FromUTF8(name)), 0, wxLEFT | wxRIGHT, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  // The handler does not skip the event, so wxDialog's own closing on OK does not run and a
  // refused page can keep the dialog open.
  Bind(wxEVT_BUTTON, &CPlacePageDialog::OnOk, this, wxID_OK);
  restoreWindowPosition(kPlacePageWindowKey, this);
}

CPlacePageDialog::~CPlacePageDialog() { saveWindowPosition(kPlacePageWindowKey, this); }

void CPlacePageDialog::OnOk(wxCommandEvent&) {
  const int index = placePageIndex(page_edit_->GetValue().utf8_string(), pageCount_);
  // A negative index means the text is no page of the file. The return leaves page_ and the typed
  // text as they were.
  if (index < 0) {
    appPrompt().message({kPlacePageInvalid, "Place PDF", PromptIcon::Exclamation, PromptButtons::Ok});
    return;
  }
  // Until this point page_ is 0, which is also a valid page, so the result of ShowModal must tell
  // a cancel from a choice of the first page.
  page_ = index;
  EndModal(wxID_OK);
}
