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
  if (!doc) return 0;
  wxMenu* menu = fontSubmenu(this);
  if (!menu) return 0;
  const std::vector<FontMenuItem> items = fontMenuItems(doc, true);
  while (menu->GetMenuItemCount()) menu->Destroy(menu->FindItemByPosition(0));
  for (const FontMenuItem& item : items) {
    if (item.name.empty()) {
      menu->Append(new wxMenuItem(menu, item.command, wxEmptyString, wxEmptyString, wxITEM_SEPARATOR));
    } else {
      // '&' would read as a mnemonic.
      wxString label = wxString::FromUTF8(item.name);
      label.Replace("&", "&&");
      menu->AppendCheckItem(item.command, label);
    }
  }
  return 0;
}
