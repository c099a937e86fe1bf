// The page view's part in editing text found elsewhere: the Text tool
// takes the found text as its selection with its overlays drawn at once,
// and the format bar follows it.
#include "view/tools/text_tool.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_frame.h"

bool CSollexVantaView::BeginEditInGalley(TLSelect* found) {
  if (!tools_.SelectFoundText(found)) return false;
  VantaTextObj* tool = EditedText();
  if (!tool) return false;
  const bool drawing = tool->SetDrawEnabled(true);
  tool->DrawGalleyFrames();
  tool->ShowCaret();
  tool->SyncFormatControls();
  tool->SetDrawEnabled(drawing);
  return true;
}

int CSollexVantaView::GetFormatBarOffset() const {
  const auto* frame = dynamic_cast<const ViewFrame*>(wxGetTopLevelParent(const_cast<CSollexVantaView*>(this)));
  return frame ? frame->GetFormatBarOffset() : 0;
}
