// The page view's right press: a note's own menu in the Hand and Sticky
// note modes, else the context menu built from view/view_context_menu.h
// (an image's items among the others), run at once.
#include <wx/menu.h>

#include "shell/commands/command_ids.h"
#include "view/view_context_menu.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_events.h"
#include "wx/view/view_frame.h"

namespace {

bool takesNotes(int mode) { return mode == cmd::kModeHand || mode == cmd::kModeNote; }

}  // namespace

// A press that offers no menu goes on to the view's right-button handling.
void CSollexVantaView::OnRButtonDown(wxMouseEvent& event) {
  const ViewPoint scroll = model_.ClientToScroll(clientPointOf(event));
  const int mode = GetMouseMode();
  if (!page_.Get()) return event.Skip();
  if (takesNotes(mode) && noteWidgets_.OnContextMenu(mode, scroll)) return;
  if (!ShowContextMenu(event)) event.Skip();
}

// True when a menu was shown (the press is taken).
bool CSollexVantaView::ShowContextMenu(wxMouseEvent& event) {
  FPPage* page = page_.Get();
  auto* frame = dynamic_cast<ViewFrame*>(wxGetTopLevelParent(this));
  if (!page || !doc_) return false;
  const ViewPoint upright = model_.ScrollPointToPage(model_.ClientToScroll(clientPointOf(event)));
  ContextMenuTargets targets;
  targets.page = page;
  targets.modeTool = tools_.GetModeTool();
  targets.selectTool = tools_.GetSelectTool();
  locateContextMenuPress(&targets, {upright.x, upright.y});
  ContextMenuFacts facts = readContextMenuFacts(GetMouseMode(), targets);
  facts.commandEnabled = [frame](int id) { return frame && frame->FrameCommandEnabled(id); };
  const std::vector<ContextMenuItem> items = contextMenuItems(facts);
  if (items.empty()) return false;
  wxMenu menu;
  for (const ContextMenuItem& item : items) {
    if (item.id == 0) {
      menu.AppendSeparator();
      continue;
    }
    menu.Append(item.id, wxString::FromUTF8(item.text))->Enable(item.enabled);
  }
  const int chosen = GetPopupMenuSelectionFromUser(menu, event.GetPosition());
  if (chosen <= 0) return true;
  if (frame) {
    targets.runFrameCommand = [frame](int command) { frame->RunFrameCommand(command); };
    targets.replaceImage = [frame](VisObj* image) { frame->ReplaceImage(image); };
  }
  runContextMenuItem(chosen, targets);
  Refresh(false);
  return true;
}
