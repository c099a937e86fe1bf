/*
 * Enters a fixed list of page commands into the frame's command table, pairing each with one
 * closure that runs it and one that tells whether it is enabled.
 */
#include "view/wx/page_menu.h"

#include <functional>

#include "view/wx/sollex_view.h"

namespace {

struct PageMenuItem {
  int command;
  int (PageCommands::*run)();
  bool needsImage = false;  // enabled with one image selected
};

constexpr PageMenuItem kItems[] = {
    {462, &PageCommands::OnInsertImage},  {523, &PageCommands::OnReplaceImage, true},
    {1112, &PageCommands::OnPlacePdf},    {554, &PageCommands::OnDeletePages},
    {556, &PageCommands::OnRotatePages},  {555, &PageCommands::OnExtractPages},
};

}  // namespace

void bindPageCommands(FrameCommandTable& table, CSollexVantaView* view) {
  for (const PageMenuItem& item : kItems) {
    // The closures copy the item's fields but hold `view` as a plain pointer, so it must outlive
    // their use.
    const auto run = item.run;
    const bool needsImage = item.needsImage;
    table.Add(
        item.command, [view, run] { std::invoke(run, view->GetPageCommands()); },
        [view, needsImage] { return view->GetDocument() && (!needsImage || view->GetPageCommands().HasSingleImage()); });
  }
}
