// The page view's context menu: built from view/view_context_menu.h at the
// right press, run at once; an item that stands for a frame command runs
// it through the frame.
#include <wx/menu.h>

#include "analysis/layout/layout_page.h"
#include "core/geometry/quad_space.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_list.h"
#include "edit/decor/text_decoration.h"
#include "shell/commands/command_ids.h"
#include "view/view_context_menu.h"
#include "view/tools/text_tool.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_events.h"
#include "wx/view/view_frame.h"

// True when a menu was shown (the press is taken).
bool CSollexVantaView::ShowContextMenu(wxMouseEvent& event) {
  FPPage* page = page_.Get();
  auto* frame = dynamic_cast<ViewFrame*>(wxGetTopLevelParent(this));
  if (!page || !frame || !doc_) return false;
  const ViewPoint scroll = model_.ClientToScroll(clientPointOf(event));
  const ViewPoint upright = model_.ScrollPointToPage(scroll);
  FPPoint at{upright.x, upright.y};
  if (TRVPage* layout = toolHost_.CurrentLayoutPage(); layout && layout->quadSpace)
    quadSpacePointToPage(layout->quadSpace, &at);
  PageTool* tool = tools_.GetModeTool();
  auto* text = dynamic_cast<VantaTextObj*>(tool);
  VisObj* image = fpPageFindImageAt(page, &at);
  ContextMenuFacts facts;
  facts.mode = GetMouseMode();
  facts.textTool = text != nullptr;
  facts.selectTool = facts.mode == cmd::kModeSelection && tools_.GetSelectTool() != nullptr;
  facts.caretLine = text && text->HasTextCaret();
  facts.textSelection = text && text->HasTextSelection();
  facts.image = image != nullptr;
  facts.imageLocked = image && fpVisIsLocked(image);
  facts.mayModify = fpDocOwnerPasswordValid(doc_) || fpDocCanModify(doc_);
  facts.lockedUnderPoint = fpPageLockedObjectAtPoint(page, &at) != nullptr;
  facts.pageHasLocked = fpPageHasLockedObjects(page) != 0;
  facts.commandEnabled = [frame](int id) { return frame->FrameCommandEnabled(id); };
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
  if (const int command = contextMenuCommand(chosen)) {
    frame->RunFrameCommand(command);
  } else if (chosen == 17 && text) {
    text->ToggleDecoration(kTDStrikeThrough);
  }
  Refresh(false);
  return true;
}
