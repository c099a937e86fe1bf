#include "view/wx/page_menu.h"

#include <functional>

#include "view/wx/sollex_view.h"

namespace {

struct PageMenuItem {
  const char* label;
  int (PageCommands::*run)();
  bool needsImage = false;  // enabled with one image selected
};

constexpr PageMenuItem kItems[] = {
    {"Insert &Image...", &PageCommands::OnInsertImage},
    {"Re&place Image...", &PageCommands::OnReplaceImage, true},
    {"&Place PDF....", &PageCommands::OnPlacePdf},
    {nullptr, nullptr},
    {"&Delete Pages...", &PageCommands::OnDeletePages},
    {"&Rotate Pages...\tCtrl+R", &PageCommands::OnRotatePages},
    {"&Extract Pages...", &PageCommands::OnExtractPages},
};

}  // namespace

void appendPageMenu(wxFrame* frame, wxMenuBar* bar, CSollexVantaView* view) {
  auto* menu = new wxMenu;
  for (const PageMenuItem& item : kItems) {
    if (!item.label) {
      menu->AppendSeparator();
      continue;
    }
    const int id = wxWindow::NewControlId();
    menu->Append(id, item.label);
    const auto run = item.run;
    frame->Bind(wxEVT_MENU, [view, run](wxCommandEvent&) { std::invoke(run, view->GetPageCommands()); }, id);
    const bool needsImage = item.needsImage;
    frame->Bind(
        wxEVT_UPDATE_UI,
        [view, needsImage](wxUpdateUIEvent& event) {
          event.Enable(view->GetDocument() && (!needsImage || view->GetPageCommands().HasSingleImage()));
        },
        id);
  }
  bar->Append(menu, "&Document");
}
