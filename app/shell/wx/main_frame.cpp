#include "shell/wx/main_frame.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/progress_callbacks.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "shell/wx/window_place.h"

namespace {

wxString pageCountText(int pages) { return wxString::Format("%d page%s", pages, pages == 1 ? "" : "s"); }

}  // namespace

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, loadStringA(kStrAppTitle), wxDefaultPosition, wxSize(800, 600)) {
  summary_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->AddStretchSpacer();
  column->Add(summary_, 0, wxEXPAND | wxALL, 20);
  column->AddStretchSpacer();
  SetSizer(column);
  CreateStatusBar();
  setStatusTextHook([](const std::string& text) {
    if (auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow())) frame->SetStatusText(wxString::FromUTF8(text));
  });
  restoreStatusIdleText();
  restoreWindowRect("Main", this, kRestoreSizeAndPosition);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

void CMainFrame::ShowDocument(const CSollexVantaDoc* doc) {
  wxString app = loadStringA(kStrAppTitle);
  if (!doc) {
    SetTitle(app);
    summary_->SetLabel(wxEmptyString);
    return;
  }
  wxString title = wxString::FromUTF8(doc->GetTitle());
  SetTitle(title + " - " + app);
  summary_->SetLabel(title + "\n" + pageCountText(doc->GetPageCount()));
  Layout();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  saveWindowPosition("Main", this);
  setStatusTextHook(nullptr);
  event.Skip();
}
