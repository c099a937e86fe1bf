// The Text tool's frames and new text boxes: the galleys of the caret's
// story on the page shown, outlined with their handles; an edge dragged
// gives its galley a new box (one undo step "resize", the story
// re-flowed); a drag in empty space draws the band of a new text box (one
// undo step "New Text Box"), which continues the story whose link handle
// was pressed before.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/page/page.h"
#include "edit/layout/galleys.h"
#include "edit/layout/story_step.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/selection_undo.h"
#include "edit/undo/undo.h"
#include "export/begin/begin_edit.h"
#include "export/find/page_text_frame.h"
#include "fonts/list/system_fonts.h"
#include "shell/app_context.h"
#include "shell/message_boxes.h"
#include "shell/progress_callbacks.h"
#include "view/tools/fixed_width_marks.h"
#include "view/tools/text_tool.h"

namespace {

// A new box's size when the format bar shows none, and the narrowest box made.
constexpr float kNewBoxSize = 12;
constexpr float kNarrowestBox = 5;

struct HeapFree {
  void operator()(void* block) const { std::free(block); }
};

// The installed fonts a new box is set in, in order of preference; the
// metric twins of the first two stand in where those are not installed.
constexpr const char* kNewBoxFonts[] = {"Times New Roman", "Arial", "Liberation Serif", "Liberation Sans",
                                         "DejaVu Serif", "DejaVu Sans"};

// The font of a new text box: an installed font of the list above, else the
// first installed font, else the first of the document's fonts that loads.
FPFont* newTextBoxFont(FPDoc* doc) {
  setStatusText("Loading default font");
  FPFont* font = nullptr;
  for (const char* name : kNewBoxFonts)
    if ((font = fpFindSystemFont(nullptr, 0, doc, name))) break;
  int32_t count = 0;
  if (!font) {
    FontList* installed = fpGetSystemFontList(doc, nullptr, &count);
    for (int32_t i = 0; !font && installed && i < count; ++i)
      font = fpFindSystemFont(installed, count, doc, fpFontListGetName(installed, i));
  }
  if (!font) {
    FontList* own = fpDocGetFontList(doc, &count);
    for (int32_t i = 0; !font && own && i < count; ++i) font = own[i].font;
  }
  trvClearError();
  setStatusText("");
  return font;
}

FPRect normalised(FPPoint a, FPPoint b) {
  return {std::max(a.y, b.y), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x)};
}

// The cursor over a frame handle of `kind`.
ToolCursor cursorOfHandle(int kind) {
  switch (kind) {
    case kFrameLeft: case kFrameRight: return kCursorSizeWE;
    case kFrameBottom: case kFrameTop: return kCursorSizeNS;
    case kFrameLink: return kCursorArrow;
    default: return kCursorText;
  }
}

}  // namespace

void VantaTextObj::FreeGalleyRects() {
  if (dragFrame_ >= 0) endDragReadout();
  frames_.clear();
  framePage_ = -1;
  dragFrame_ = -1;
}

// Built once per page and story; each box refreshed from its galley, which
// typing and re-flow move. A frame being dragged keeps its own quadrilateral.
const std::vector<TextFrameTracker>& VantaTextObj::GalleyFrames() const {
  FPPage* page = Host().CurrentPage();
  if (!caret_.line || !page || CaretPage() != page) {
    frames_.clear();
    return frames_;
  }
  if (framePage_ != page->index) {
    frames_.clear();
    int32_t count = 0;
    std::unique_ptr<TextGalley*, HeapFree> galleys(fpTLGetGalleys(caret_.line, page->index, &count));
    for (int32_t i = 0; galleys && i < count; ++i) {
      TextFrameTracker frame;
      frame.Init(&Host(), {galleys.get()[i], {}});
      frames_.push_back(frame);
    }
    framePage_ = page->index;
    trvClearError();
  }
  for (TextFrameTracker& frame : frames_) {
    if (frame.IsDragging()) continue;
    TextGalley* galley = frame.Galley().galley;
    frame.SetGeometryFromBox(fpTLGetCharPageBox(galley));
    TLine* last = fpGalleyLastLine(galley);
    frame.SetLinkable(last && !last->next);
    frame.SetOverset(fpGalleyIsOverset(galley) != 0);
  }
  return frames_;
}

namespace {

// A frame's outline with the handles on it: four strips along its edges.
void invalidateOutline(ToolViewHost& host, const ViewRect& r) {
  constexpr int kReach = 6;
  if (r.empty()) return;
  host.InvalidateClient({r.left - kReach, r.top - kReach, r.right + kReach, r.top + kReach});
  host.InvalidateClient({r.left - kReach, r.bottom - kReach, r.right + kReach, r.bottom + kReach});
  host.InvalidateClient({r.left - kReach, r.top - kReach, r.left + kReach, r.bottom + kReach});
  host.InvalidateClient({r.right - kReach, r.top - kReach, r.right + kReach, r.bottom + kReach});
}

bool sameRect(const ViewRect& a, const ViewRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void VantaTextObj::InvalidateMovedFrames() {
  std::vector<ViewRect> before;
  for (const TextFrameTracker& frame : frames_) before.push_back(frame.Rect());
  const std::vector<TextFrameTracker>& now = GalleyFrames();
  const bool rebuilt = now.size() != before.size();
  for (std::size_t i = 0; i < std::max(now.size(), before.size()); ++i) {
    const bool had = i < before.size(), has = i < now.size();
    if (!rebuilt && sameRect(before[i], now[i].Rect())) continue;
    if (had) invalidateOutline(Host(), before[i]);
    if (has) invalidateOutline(Host(), now[i].Rect());
  }
}

int VantaTextObj::GetHandleAtPoint(ViewPoint point) const {
  if (dragFrame_ >= 0 && dragFrame_ < static_cast<int>(frames_.size())) return frames_[dragFrame_].Kind();
  const ViewPoint client = Host().Model().ScrollToClient(point);
  for (const TextFrameTracker& frame : GalleyFrames())
    if (int kind = frame.HitTest(client)) return kind;
  return kFrameNone;
}

bool VantaTextObj::Hover(int, ViewPoint point) {
  Host().SetPointerCursor(linkGalley_ ? kCursorCross : cursorOfHandle(GetHandleAtPoint(point)));
  return false;
}

bool VantaTextObj::PressFrame(ViewPoint point) {
  bandStart_ = bandEnd_ = toolPagePoint(Host(), point);
  banding_ = false;
  GalleyFrames();
  const ViewPoint client = Host().Model().ScrollToClient(point);
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    TextFrameTracker& frame = frames_[i];
    if (!frame.ButtonDown(client)) continue;
    if (frame.HitKind() == kFrameLink) {
      linkGalley_ = frame.Galley().galley;
      Host().SetPointerCursor(kCursorCross);
      return true;
    }
    dragFrame_ = static_cast<int>(i);
    lastDragPoint_ = client;
    Host().BeginDragCapture();
    return true;
  }
  return false;
}

bool VantaTextObj::DragFrameOrBand(ViewPoint point) {
  if (dragFrame_ >= 0) {
    DragFrameTo(Host().Model().ScrollToClient(point));
    return true;
  }
  if (!banding_ && caret_.line) return false;
  const FPPoint p = toolPagePoint(Host(), point);
  if (!banding_) {
    banding_ = true;
    Host().BeginDragCapture();
  }
  if (std::fabs(p.x - bandEnd_.x) < 0.0001f && std::fabs(p.y - bandEnd_.y) < 0.0001f) return false;
  bandEnd_ = p;
  Host().SetPointerCursor(kCursorCross);
  return true;
}

void VantaTextObj::DragFrameTo(ViewPoint client) {
  TextFrameTracker& frame = frames_[dragFrame_];
  lastDragPoint_ = client;
  frame.DragTo(client);
  setDragReadout(frameSizeText(frame.Quad(), frame.Kind(), getRulerUnitIndex(getAppContext())));
}

void VantaTextObj::FollowScroll(int side) {
  if (banding_) {
    toolFollowEdge(Host(), side, &bandEnd_);
    return;
  }
  if (dragFrame_ >= 0) DragFrameTo(toolClientEdgePoint(Host(), lastDragPoint_, side));
}

bool VantaTextObj::MovedSincePress(ViewPoint point) const {
  const FPPoint p = toolPagePoint(Host(), point);
  return std::fabs(p.x - bandStart_.x) >= 0.0001f || std::fabs(p.y - bandStart_.y) >= 0.0001f;
}

bool VantaTextObj::ReleaseFrameOrBand(ViewPoint point) {
  // A fast drag's motions may be merged away on a busy machine, the last
  // ones or all of them: the release's own point ends the band or frame.
  if (dragFrame_ >= 0 || banding_ || MovedSincePress(point)) DragFrameOrBand(point);
  if (banding_) {
    banding_ = false;
    Host().EndDragCapture();
    CreateTextBox(normalised(bandStart_, bandEnd_));
    return true;
  }
  if (dragFrame_ < 0) return false;
  TextFrameTracker& frame = frames_[dragFrame_];
  Host().EndDragCapture();
  endDragReadout();
  if (!frame.HasChanged()) {
    frame.EndDrag();
    dragFrame_ = -1;
    return true;
  }
  CommitFrame(frame);
  return true;
}

// The dragged box becomes the galley's (page space), the story re-flowed,
// all one undo step.
void VantaTextObj::CommitFrame(TextFrameTracker& frame) {
  FPSelect* select = Host().GetDocumentSelect();
  FPPage* page = CaretPage();
  TextGalley* galley = frame.Galley().galley;
  const ViewRect now = frame.Rect(), before = frame.RectBefore();
  FPRect box = frame.DraggedBox();
  frame.EndDrag();
  FreeGalleyRects();
  if (!select || !page || !galley) return;
  InvalidateCaret();
  if (page->quadSpace) quadSpaceRectToPage(page->quadSpace, &box);
  const bool kept = caret_.index >= 0 && fpTLSetDocCaret(caret_.line, caret_.index) == 0;
  fpSelectUndoBeginLevel(select, "resize", kTextEditUndoValue);
  if (caret_.index >= 0) fpTLRecordSelectionRange(caret_.line, caret_.index, caret_.line, caret_.index);
  const int rc = fpTLSetGalleyBox(galley, &box);
  FindCaretAfterResize(kept);
  fpSelectUndoEnd(select);
  anchor_ = {};
  for (const ViewRect& r : {now, before}) Host().InvalidateClient({r.left - 8, r.top - 8, r.right + 8, r.bottom + 8});
  AfterEdit(rc);
}

// The caret, `kept` in the document's caret, finds its place again in the
// re-flowed story; else it goes to the story's start.
void VantaTextObj::FindCaretAfterResize(bool kept) {
  int32_t index = 0;
  if (TLine* line = kept ? fpTLGetDocCaret(caret_.line, &index) : nullptr) {
    caret_ = {line, index};
  } else {
    caret_ = {fpTLFirstLine(caret_.line), 0};
  }
}

// The box takes the font and size the format bar shows; without them, the
// default size and a font of the list above.
bool VantaTextObj::CreateTextBox(const FPRect& band) {
  FPSelect* select = Host().GetDocumentSelect();
  TRVPage* layout = Host().CurrentLayoutPage();
  FPPage* page = Host().CurrentPage();
  const FormatBarChoice chosen = Host().ChosenFormat();
  const float size = chosen.size >= 1 ? chosen.size : kNewBoxSize;
  if (!select || !layout || !page) return false;
  if (band.right - band.left < kNarrowestBox || band.top - band.bottom < size) return false;
  if (trvPageBeginTextEdit(layout) != 0) {
    trvClearError();
    return false;
  }
  FPFont* font = chosen.font ? chosen.font : newTextBoxFont(page->doc);
  if (!font) {
    showMessage("No font available for new text box");
    return false;
  }
  InvalidateCaret();
  TextGalley* linked = linkGalley_;
  linkGalley_ = nullptr;
  fpSelectUndoBeginLevel(select, "New Text Box", kTextEditUndoValue);
  if (linked) fpTLRecordSelectionRange(linked->firstLine, 0, linked->firstLine, 0);
  TLine* first = trvPageNewTextFrame(layout, &band, font, size);
  int rc = first ? 0 : (trvGetError() ? trvGetError() : kErrInvalidArgument);
  if (first) {
    LeaveStory();
    caret_ = anchor_ = {first, 0};
    BeginEdit();
    fpTLShowControlChars(first);
    if (linked && linked->firstLine && first->galley) {
      rc = fpTLStoryAppendGalley(linked->firstLine, first->galley);
      if (rc == 0) rc = fpTLReflow(linked->firstLine, nullptr, nullptr);
      fpTLNormaliseCaret(&caret_.line, &caret_.index);
      anchor_ = caret_;
    }
  }
  fpSelectUndoEnd(select);
  FreeGalleyRects();
  AfterEdit(rc);
  // The bar, greyed while the band was drawn off the text, shows the box.
  ShowFormatBar();
  Host().InvalidateAll();
  return first != nullptr;
}

void VantaTextObj::DrawFixedWidthMarks(GuideCanvas& canvas) const {
  FPPage* page = Host().CurrentPage();
  if (!caret_.line || !page || CaretPage() != page) return;
  const PageViewModel& model = Host().Model();
  const GuidePen pen = {false, {0, 0, 0}, GuideMix::Invert};
  for (const std::vector<FPPoint>& outline : fixedWidthOutlines(caret_.line, page->index)) {
    std::vector<GuidePoint> points;
    for (const FPPoint& p : outline) {
      const ViewPoint client = model.ScrollToClient(model.PagePointToScroll({p.x, p.y}));
      points.push_back({truncateToPixel(client.x), truncateToPixel(client.y)});
    }
    canvas.Polyline(points.data(), static_cast<int>(points.size()), pen);
  }
}

void VantaTextObj::DrawFrames(GuideCanvas& canvas) const {
  for (const TextFrameTracker& frame : GalleyFrames())
    if (framesHidden_ == FramesHidden::kNone || (framesHidden_ == FramesHidden::kIdle && frame.IsDragging()))
      frame.Draw(canvas);
  DrawFixedWidthMarks(canvas);
  if (!banding_) return;
  ViewRect r = toolClientRect(Host(), normalised(bandStart_, bandEnd_));
  drawRectOutline(canvas, r, false);
}
