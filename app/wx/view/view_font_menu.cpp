// The Text menu's Font submenu of the page view's frame, from the rules of
// view/font_menu.h.
#include <wx/frame.h>
#include <wx/menu.h>

#include "view/font_menu.h"
#include "wx/view/sollex_view.h"

namespace {

// The frame's Text > Font submenu, or null.
wxMenu* fontSubmenu(wxWindow* view) {
  auto* frame = wxDynamicCast(wxGetTopLevelParent(view), wxFrame);
  wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  const int text = bar ? bar->FindMenu("Text") : wxNOT_FOUND;
  if (text == wxNOT_FOUND) return nullptr;
  wxMenu* menu = bar->GetMenu(text);
  wxMenuItem* font = menu->GetMenuItemCount() ? menu->FindItemByPosition(0) : nullptr;
  return font ? font->GetSubMenu() : nullptr;
}

}  // namespace

int CSollexVantaView::LoadFontMenu(FPDoc* doc) {
  if (!doc || !fontSubmenu(this)) return 0;
  fontItems_ = fontMenuItems(doc, true);
  nextFontCommand_ = nextFontMenuCommand(fontItems_);
  FillFontMenu();
  return 0;
}

// The submenu is built again after the command that chose the font (it
// may be one of its own items) has ended.
void CSollexVantaView::AddFontMenuItem(const std::string& name) {
  if (addFontMenuItem(&fontItems_, name, &nextFontCommand_)) CallAfter([this] { FillFontMenu(); });
}

void CSollexVantaView::CheckFontMenu(const std::string* name) {
  fontChecked_ = name != nullptr;
  checkedFont_ = name ? *name : std::string();
  wxMenu* menu = fontSubmenu(this);
  if (!menu || menu->GetMenuItemCount() != fontItems_.size()) return;
  const int checked = checkedFontMenuItem(fontItems_, name);
  for (std::size_t i = 0; i < fontItems_.size(); ++i) {
    wxMenuItem* item = menu->FindItemByPosition(i);
    if (item->IsCheckable()) item->Check(static_cast<int>(i) == checked);
  }
}

void CSollexVantaView::FillFontMenu() {
  wxMenu* menu = fontSubmenu(this);
  if (!menu) return;
  while (menu->GetMenuItemCount()) menu->Destroy(menu->FindItemByPosition(0));
  for (const FontMenuItem& item : fontItems_) {
    if (item.name.empty()) {
      menu->Append(new wxMenuItem(menu, item.command, wxEmptyString, wxEmptyString, wxITEM_SEPARATOR));
    } else {
      // '&' would read as a mnemonic.
      wxString label = wxString::FromUTF8(item.name);
      label.Replace("&", "&&");
      menu->AppendCheckItem(item.command, label);
    }
  }
  CheckFontMenu(fontChecked_ ? &checkedFont_ : nullptr);
}
