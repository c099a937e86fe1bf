#pragma once
// The frame around the page view as the view's window reaches it, without
// knowing the frame: the drawing attributes new objects take, the window
// told that another document is shown (a link led into another file), and
// Link Properties for a link of the page, and the frame's commands. The view finds it as its
// top-level window; a view without such a frame does without.
#include "view/page_view_model.h"
#include "view/tools/page_tool.h"

struct AnnotItem;
class CSollexVantaDoc;
struct GState;
struct VisObj;

class ViewFrame {
 public:
  virtual ~ViewFrame() = default;
  // The fill, stroke and line width new objects take.
  virtual GState* GetDrawAttributes() const = 0;
  // Shows the document's name in the title and its bookmark column.
  virtual void ShowDocument(const CSollexVantaDoc* doc) = 0;
  // While a document is shown: Link Properties for `link` of the page view
  // (null: a new link between the two scroll points).
  virtual void ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) = 0;
  // Whether the frame's command `id` is enabled now, and running it (the
  // context menu's items).
  virtual bool FrameCommandEnabled(int id) = 0;
  virtual void RunFrameCommand(int id) = 0;
  // Key `chord`'s command `id`, run when its rule enables it; true when it
  // ran.
  virtual bool RunKeyCommand(const std::string& chord, int id) = 0;
  // The format bar and the ruler while text is edited: shown or hidden,
  // enabled or disabled, and following the caret now.
  virtual void ShowFormatBars(bool shown) = 0;
  virtual void EnableFormatBars(bool enabled) = 0;
  virtual void SyncFormatControls() = 0;
  // The font and size the format bar shows, which new text boxes take.
  virtual FormatBarChoice ChosenFormat() { return {}; }
  // The distance between the left edges of the format bar's first two
  // controls while it is shown, else 0.
  virtual int GetFormatBarOffset() const = 0;
  // Replace Image... for `image` of the page shown (the context menu's).
  virtual void ReplaceImage(VisObj* image) = 0;
  // The document's font list grew: the format bar lists its fonts again.
  virtual void FontsChanged() = 0;
};
