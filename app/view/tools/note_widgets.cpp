/*
 * Shows a page's sticky notes as widgets and turns mouse input into selecting, moving, opening,
 * sizing, creating and deleting them. The list owns the widgets and the annotation chain they
 * point into, and offers input to the widgets unless one has captured the pointer. A drag runs
 * from BeginDrag through OnMouseMove, which moves just a frame in client pixels, to OnButtonUp,
 * which converts the frame to page space and calls OnDragEnd. Changes go through RecordChange,
 * which marks the note, and Save later writes the marked ones to the document.
 */
#include "view/tools/note_widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/text/istr_convert.h"
#include "core/text/pdf_date.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/annotitems/annot_item_note.h"
#include "shell/commands/command_ids.h"
#include "shell/page_notes.h"
#include "view/tools/band_tools.h"
#include "view/tools/note_undo.h"

namespace {

// A negative `by` shrinks the rectangle, which DrawDragFrame uses for its inner outline.
ViewRect grownClient(ViewRect rect, int by) { return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by}; }

ViewRect clientRectOf(const PageViewModel& model, const FPRect& page) {
  return model.ScrollToClientRect(model.PageRectToScroll(page, false));
}

ViewRect normalisedRect(ViewRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Takes over a malloc'd string, frees it and gives an empty text for null.
std::u16string ownedText(char16_t* text) {
  std::u16string result = text ? text : u"";
  std::free(text);
  return result;
}

// A note's date for display ("%c"), empty when it has none.
std::u16string displayDate(const char* date) {
  if (!date || !*date) return {};
  char text[256];
  pdfDateFormat(text, sizeof text, "%c", date);
  return ownedText(utf8toistrAlloc(text));
}

// The edit control's form: every lone carriage return followed by a line feed.
std::u16string withLineFeeds(const char16_t* text) {
  std::u16string result;
  for (const char16_t* c = text; c && *c; ++c) {
    result += *c;
    // At the end of the text c[1] is the terminator, so a trailing carriage return gets its line
    // feed too: "a\rb\r" becomes "a\r\nb\r\n".
    if (*c == u'\r' && c[1] != u'\n') result += u'\n';
  }
  return result;
}

// The annotation's form: each carriage return and line feed pair a carriage return.
std::u16string withoutLineFeeds(const std::u16string& text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    // Skips the line feed of a pair; a line feed on its own is kept.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return result;
}

// The icon's size in points: its pixels, or the annotation's own size
// where the icon was drawn from it (a pixel less than the size, truncated).
float savedSide(int pixels, float read) { return static_cast<int>(read) == pixels ? read : static_cast<float>(pixels); }

// A new note's window after a click.
constexpr int kNewNoteSide = 200;
// The new note's icon lies this many pixels up and left of the press.
constexpr float kNewIconOffset = 11;
// A pointer that moved less than this from its press (a hand's jitter, a
// pointer a pixel from the corner it sizes) has dragged nothing.
constexpr float kDragThreshold = 4;

bool isText(const AnnotItem* item) { return item->subtype && std::strcmp(item->subtype->text, "Text") == 0; }

}  // namespace

// --- IconWidget -----------------------------------------------------------------

// Tested in pixels: the icon keeps its pixel size at every zoom.
bool IconWidget::HitTest(ViewPoint point) const {
  const ViewPoint corner = host_->Model().PagePointToScroll({iconRect_.left, iconRect_.top});
  return point.x >= corner.x && point.x <= corner.x + static_cast<float>(iconWidth_) && point.y >= corner.y &&
         point.y <= corner.y + static_cast<float>(iconHeight_);
}

void IconWidget::FitIconRect() {
  const float zoom = host_->Model().GetZoom();
  // Without a usable zoom the rectangle keeps its last extent instead of being divided by zero.
  if (zoom <= 0) return;
  // The icon's pixel size is fixed, so its page size shrinks as the zoom grows: 20 pixels at zoom
  // 2 cover 10 units. The bottom is below the top in value because page space is upright.
  iconRect_.right = iconRect_.left + static_cast<float>(iconWidth_) / zoom;
  iconRect_.bottom = iconRect_.top - static_cast<float>(iconHeight_) / zoom;
}

// `dragged` is the page rectangle the drag will write, and its address tells later steps whether
// the icon or the window moves. iconWidth_ and iconHeight_ must already hold the size of the thing
// dragged, which is why the window drags swap them first.
void IconWidget::BeginDrag(ViewPoint point, FPRect* dragged, bool resize) {
  dragged_ = dragged;
  resize_ = resize;
  pressPoint_ = point;
  if (dragged == &iconRect_) {
    // Read before Select changes it; OnButtonUp needs it to make a click on a selected icon
    // deselect.
    wasSelected_ = list_->IsSelected(this);
    list_->Select(this);
  } else {
    list_->Select(nullptr);
  }
  list_->SetCapture(this);
  frameHidden_ = frameDrawn_ = false;
  const ViewRect r = host_->Model().PageRectToScroll(*dragged, false);
  if (resize) {
    // The pointer's distance to the corner it moves, kept so the frame doesn't jump at the first
    // move. Sizing a 200 pixel wide window at 100 from a press at 297 gives 3, so a pointer at 347
    // puts the right edge at 350.
    dragOffset_ = {static_cast<float>(r.left + iconWidth_) - point.x, static_cast<float>(r.top + iconHeight_) - point.y};
  } else {
    dragOffset_ = {point.x - static_cast<float>(r.left), point.y - static_cast<float>(r.top)};
  }
}

bool IconWidget::OnMouseMove(int, ViewPoint point) {
  if (!dragged_ || !list_->IsCaptured(this)) return false;
  // The pointer still where it was pressed has not dragged anything.
  if (!frameDrawn_ && std::abs(point.x - pressPoint_.x) < kDragThreshold &&
      std::abs(point.y - pressPoint_.y) < kDragThreshold)
    return true;
  const PageViewModel& model = host_->Model();
  const ViewPoint client = model.ScrollToClient(point);
  ViewRect frame;
  if (resize_) {
    frame = model.ScrollToClientRect(normalisedRect(model.PageRectToScroll(*dragged_, false)));
    frame.right = truncateToPixel(client.x + dragOffset_.x);
    frame.bottom = truncateToPixel(client.y + dragOffset_.y);
    // A negative minimum means none: the frame may then cross its fixed corner and have its right
    // edge left of its left, which normalisedRect puts in order for drawing and measuring.
    if (minDragWidth_ >= 0) frame.right = std::max(frame.right, frame.left + minDragWidth_);
    if (minDragHeight_ >= 0) frame.bottom = std::max(frame.bottom, frame.top + minDragHeight_);
  } else {
    frame.left = truncateToPixel(client.x - dragOffset_.x);
    frame.top = truncateToPixel(client.y - dragOffset_.y);
    frame.right = frame.left + iconWidth_;
    frame.bottom = frame.top + iconHeight_;
  }
  // The old frame is repainted before dragFrame_ is overwritten, since its place is lost after
  // that.
  if (frameDrawn_) host_->InvalidateClient(grownClient(dragFrame_, 2));
  dragFrame_ = frame;
  frameDrawn_ = true;
  host_->InvalidateClient(grownClient(frame, 2));
  return true;
}

bool IconWidget::OnButtonUp() {
  if (!list_->IsCaptured(this)) return false;
  // frameDrawn_ doubles as the record that the pointer passed the drag threshold.
  const bool moved = frameDrawn_;
  if (dragged_ == &iconRect_ && !moved) {
    // A click: it takes back the selection it found.
    if (wasSelected_) list_->Select(nullptr);
  } else if (moved) {
    const PageViewModel& model = host_->Model();
    // Once before and once after iconRect_ takes its new place, to repaint both.
    if (dragged_ == &iconRect_) Invalidate();
    host_->InvalidateClient(grownClient(dragFrame_, 2));
    *dragged_ = model.ScrollRectToPage(model.ClientToScrollRect(dragFrame_));
    if (dragged_ == &iconRect_) Invalidate();
  }
  // OnDragEnd still reads frameDrawn_ and dragged_, so they are cleared after it.
  OnDragEnd();
  frameDrawn_ = false;
  dragged_ = nullptr;
  list_->ReleaseCapture();
  return true;
}

void IconWidget::Invalidate() { host_->InvalidateClient(grownClient(clientRectOf(host_->Model(), iconRect_), 2)); }

void IconWidget::HideDragFrame() { frameHidden_ = true; }

bool IconWidget::Draw(WidgetCanvas& canvas) {
  frameHidden_ = false;
  DrawDragFrame(canvas);
  return true;
}

// Two pixels wide, inverting: it shows on any page.
void IconWidget::DrawDragFrame(WidgetCanvas& canvas) const {
  if (!frameDrawn_ || frameHidden_ || !canvas.guides || !list_->IsCaptured(this)) return;
  // Two one-step-apart outlines make up the width.
  for (int inset = 0; inset < 2; ++inset) {
    GuidePoint corners[5];
    rectOutlinePoints(grownClient(normalisedRect(dragFrame_), -inset), corners);
    canvas.guides->Polyline(corners, 5, toolBandPen());
  }
}

// --- NoteWidget -----------------------------------------------------------------

NoteWidget::NoteWidget(NoteWidgetList* list, NoteWidgetHost* host, AnnotItem* item) : IconWidget(list, host), item_(item) {
  FPPoint topLeft = {};
  const char16_t *author = nullptr, *title = nullptr, *contents = nullptr;
  const char* date = nullptr;
  int32_t visible = 0;
  FPRect popupRect = {};
  const AnnotIcon *normal = nullptr, *down = nullptr;
  trvAnnotGetNoteInfo(item, &topLeft, &author, &title, &contents, &date, &visible, &popupRect, &normal, &down);
  iconRect_.top = topLeft.y;
  iconRect_.left = topLeft.x;
  // The size as read from the annotation, kept for savedSide to write back when the icon's pixels
  // still agree with it.
  readWidth_ = item->rect.right - item->rect.left;
  readHeight_ = item->rect.top - item->rect.bottom;
  author_ = author ? author : u"";
  title_ = title ? title : u"";
  contents_ = withLineFeeds(contents);
  modified_ = displayDate(date);
  open_ = visible > 0;
  popupPos_ = {popupRect.left, popupRect.top};
  // The stored window size is taken as pixels, whatever the zoom, with each edge truncated before
  // the subtraction: 300.7 and 100.2 give 200. Save writes it back the same way.
  popupWidth_ = std::abs(static_cast<int>(popupRect.right) - static_cast<int>(popupRect.left));
  popupHeight_ = std::abs(static_cast<int>(popupRect.top) - static_cast<int>(popupRect.bottom));
  trvAnnotGetColour(item, &colour_[0], &colour_[1], &colour_[2]);
  // An icon without a bitmap or with an empty side leaves the default size in place.
  if (normal && normal->bitmap && normal->width > 0 && normal->height > 0) {
    iconWidth_ = normal->width;
    iconHeight_ = normal->height;
  }
  FitIconRect();
  popup_ = host->MakeNotePopup(this);
  // Placed before it is shown, so the window first appears where it belongs. The host may give no
  // window, hence the tests of popup_ throughout.
  PlacePopup();
  if (popup_) popup_->ShowPopup(open_);
}

NoteWidget::~NoteWidget() = default;

ViewRect NoteWidget::PopupClientRect() const {
  const PageViewModel& model = host_->Model();
  const ViewPoint at = model.ScrollToClient(model.PagePointToScroll({popupPos_.x, popupPos_.y}));
  const int x = truncateToPixel(at.x), y = truncateToPixel(at.y);
  return {x, y, x + popupWidth_, y + popupHeight_};
}

// The window follows the page as the view scrolls and zooms.
void NoteWidget::PlacePopup() {
  if (!popup_) return;
  const ViewRect at = PopupClientRect();
  const ViewPoint pos = {static_cast<float>(at.left), static_cast<float>(at.top)};
  if (pos.x != lastPopupPos_.x || pos.y != lastPopupPos_.y) popup_->Place(at);
  lastPopupPos_ = pos;
}

bool NoteWidget::Draw(WidgetCanvas& canvas) {
  // The zoom may have changed since the last drawing, and the icon's page extent depends on it.
  FitIconRect();
  const NoteIconOverlay icon = noteIconOverlay(item_, list_->IsSelected(this), iconRect_.left, iconRect_.top);
  if (canvas.icons && icon.bitmap) canvas.icons->push_back(icon);
  PlacePopup();
  return IconWidget::Draw(canvas);
}

bool NoteWidget::AcceptsMode(int mode) const { return mode == cmd::kModeHand || mode == cmd::kModeNote; }

void NoteWidget::SetHoverCursor(int) { list_->SetHoverCursor(kNoteCursorArrow); }

bool NoteWidget::OnMouseMove(int mode, ViewPoint point) {
  // A captured drag skips the hit test, because the pointer may leave the icon while dragging.
  if (list_->IsCaptured(this)) return IconWidget::OnMouseMove(mode, point);
  if (!HitTest(point)) return false;
  SetHoverCursor(mode);
  return true;
}

// A press on the note's open window (where the window lets one through to
// the view) gives its text the keyboard: it makes no other note.
bool NoteWidget::OnButtonDown(int mode, ViewPoint point) {
  if (!AcceptsMode(mode)) return false;
  if (PopupHit(point)) {
    popup_->FocusText();
    return true;
  }
  if (!HitTest(point)) return false;
  // The state before the move; OnDragEnd pushes it if the icon really moved and drops it after a
  // click.
  dragBefore_.reset(CaptureState(kNoteChangeMove));
  BeginDrag(point, &iconRect_, false);
  return true;
}

bool NoteWidget::PopupHit(ViewPoint point) const {
  if (!popup_ || !popup_->IsPopupShown()) return false;
  const ViewPoint client = host_->Model().ScrollToClient(point);
  const ViewRect window = PopupClientRect();
  return client.x >= window.left && client.x < window.right && client.y >= window.top && client.y < window.bottom;
}

bool NoteWidget::OnContextMenu(int, ViewPoint point) {
  if (!HitTest(point)) return false;
  // Asks the window itself where there is one, and falls back to the stored flag otherwise.
  const bool shown = popup_ ? popup_->IsPopupShown() : open_;
  switch (host_->ChooseNoteCommand(shown, host_->Model().ScrollToClient(point))) {
    case kNoteMenuClose:
      if (popup_) popup_->ShowPopup(false);
      Close();
      break;
    case kNoteMenuOpen:
      if (popup_) popup_->ShowPopup(true);
      Open();
      break;
    case kNoteMenuDelete:
      Delete();
      break;
    case kNoteMenuProperties:
      ShowProperties();
      break;
    default:
      break;
  }
  return true;
}

bool NoteWidget::OnDoubleClick(int, ViewPoint point) {
  if (!HitTest(point)) return false;
  // A double click opens or closes the note, so the selection from its first click is dropped.
  list_->Select(nullptr);
  const bool shown = popup_ ? popup_->IsPopupShown() : open_;
  if (popup_) popup_->ShowPopup(!shown);
  if (shown) {
    Close();
  } else {
    Open();
  }
  return true;
}

void NoteWidget::BeginPopupDrag(ViewPoint point, bool resize) {
  const ViewRect window = PopupClientRect();
  // The drag code sizes its frame from iconWidth_ and iconHeight_, so they lend themselves to the
  // window until EndPopupDrag puts the icon's size back.
  savedIconWidth_ = iconWidth_;
  savedIconHeight_ = iconHeight_;
  iconWidth_ = window.right - window.left;
  iconHeight_ = window.bottom - window.top;
  const PageViewModel& model = host_->Model();
  popupRect_ = model.ScrollRectToPage(model.ClientToScrollRect(window));
  minDragWidth_ = minDragHeight_ = kNoteSmallestSide;
  dragBefore_.reset(CaptureState(kNoteChangeWindow));
  BeginDrag(point, &popupRect_, resize);
}

// Sizes a new note's window from a point, with the press that made the note still held. It starts
// as an empty rectangle at the press, with a size of one pixel and no minimum, so the user may
// drag in any direction. There is no state to capture: dragBefore_ is emptied and no undo step is
// pushed for this drag.
void NoteWidget::BeginInitialSizing(ViewPoint point) {
  const PageViewModel& model = host_->Model();
  const ViewPoint corner = model.ScrollPointToPage(point);
  popupRect_ = {corner.y, corner.x, corner.y, corner.x};
  savedIconWidth_ = iconWidth_;
  savedIconHeight_ = iconHeight_;
  iconWidth_ = iconHeight_ = 1;
  initialSizing_ = true;
  minDragWidth_ = minDragHeight_ = -1;
  dragBefore_.reset();
  BeginDrag(point, &popupRect_, true);
}

void NoteWidget::OnDragEnd() {
  // The captured state goes to the undo stack before RecordChange, and just when something was
  // dragged.
  if (frameDrawn_ && dragBefore_) pushNoteUndo(host_->Document(), dragBefore_.release());
  dragBefore_.reset();
  if (dragged_ == &popupRect_) {
    EndPopupDrag();
  } else if (frameDrawn_) {
    RecordChange();
  }
}

// The window takes the frame's place and size; the icon its own size again.
void NoteWidget::EndPopupDrag() {
  // Restored ahead of the early return and of Save, which would otherwise write the window's size
  // as the icon's.
  iconWidth_ = savedIconWidth_;
  iconHeight_ = savedIconHeight_;
  minDragWidth_ = minDragHeight_ = -1;
  const bool initial = initialSizing_;
  initialSizing_ = false;
  // A plain click on an existing window changes nothing, whereas a new note goes on so that it
  // gets a size and is saved.
  if (!frameDrawn_ && !initial) return;
  popupPos_ = {popupRect_.left, popupRect_.top};
  if (frameDrawn_) {
    const ViewRect frame = normalisedRect(dragFrame_);
    popupWidth_ = std::max(frame.right - frame.left, kNoteSmallestSide);
    popupHeight_ = std::max(frame.bottom - frame.top, kNoteSmallestSide);
  } else {
    // The press that made the note was released without a drag, so the window gets the default
    // size.
    popupWidth_ = popupHeight_ = kNewNoteSide;
  }
  // The corner may be the same with only the size changed; the reset makes PlacePopup act all the
  // same.
  lastPopupPos_ = {-1, -1};
  RecordChange();
  PlacePopup();
  if (!initial) return;
  Save();
  Invalidate();
  if (popup_) popup_->FocusText();
}

// Stamps the date and marks the note for Save, but writes nothing itself.
void NoteWidget::RecordChange() {
  changeDate_ = pdfDateNow();
  modified_ = displayDate(changeDate_.c_str());
  changed_ = true;
  host_->SetModified();
  if (popup_) popup_->TitleChanged();
}

void NoteWidget::Open() {
  // Has to come before Save, which returns at once for a note not marked as changed.
  RecordChange();
  open_ = true;
  Save();
}

void NoteWidget::Close() {
  RecordChange();
  open_ = false;
  Save();
}

void NoteWidget::SetContents(const std::u16string& contents) {
  // Equal text must not stamp a new date, mark the document or push an undo step.
  if (contents == contents_) return;
  // Captures contents_, so it runs before the assignment.
  RecordUndo(kNoteChangeText);
  contents_ = contents;
  RecordChange();
}

// Only a note changed since it was read is written: the others' bytes stay.
int NoteWidget::Save() {
  if (!changed_) return 0;
  FPDoc* doc = host_->Document();
  if (!item_ || !doc) return trvSetError(kErrInvalidArgument, "A note without its annotation");
  // The rectangle is given as top, left, bottom, right in upright page space: a corner at (100,
  // 700) with a 200 by 150 window gives {700, 100, 550, 300}.
  const FPRect popupRect = {popupPos_.y, popupPos_.x, popupPos_.y - static_cast<float>(popupHeight_),
                            popupPos_.x + static_cast<float>(popupWidth_)};
  const FPRect iconRect = {iconRect_.top, iconRect_.left, iconRect_.top - savedSide(iconHeight_, readHeight_),
                           iconRect_.left + savedSide(iconWidth_, readWidth_)};
  const std::u16string contents = withoutLineFeeds(contents_);
  if (int rc = trvAnnotSetNoteInfo(item_, &iconRect, &popupRect, open_ ? 1 : 0, author_.c_str(), contents.c_str(),
                                   title_.c_str(), changeDate_.c_str())) {
    // changed_ stays set on this and the next failure, so a later Save tries again.
    return rc;
  }
  if (int rc = trvAnnotWriteNote(item_, doc)) return rc;
  changed_ = false;
  return 0;
}

int NoteWidget::Delete() {
  // If the annotation can't be deleted, the widget stays and the caller gets the code.
  if (int rc = host_->DeleteNoteAnnot(item_)) return rc;
  Invalidate();
  host_->SetModified();
  // Nothing of this object may be used after this call.
  list_->Remove(this);  // deletes this widget
  return 0;
}

// --- NoteWidgetList ---------------------------------------------------------------

void NoteWidgetList::ItemsDeleter::operator()(AnnotItem* list) const { trvAnnotFreeList(list); }

NoteWidgetList::~NoteWidgetList() { Clear(); }

void NoteWidgetList::CreateNoteWidgets(AnnotItem* notes, int page, int pageCount) {
  Clear();
  // The list takes ownership of the whole chain, including annotations that get no widget here.
  items_.reset(notes);
  for (AnnotItem* item = notes; item; item = trvAnnotNext(item)) {
    if (isText(item) && trvAnnotOnPage(page, pageCount, item)) Add(new NoteWidget(this, host_, item));
  }
}

void NoteWidgetList::Clear() {
  // captured_ points at a widget, so the capture ends before the widgets go; they in turn go
  // before the annotations their item_ points to.
  ReleaseCapture();
  widgets_.clear();
  items_.reset();
  selected_ = nullptr;
  hoverCursor_ = 0;
}

void NoteWidgetList::Remove(ViewWidget* widget) {
  if (captured_ == widget) ReleaseCapture();
  // The selection is dropped whichever widget is removed, so it can't point at a deleted one.
  selected_ = nullptr;
  std::erase_if(widgets_, [widget](const std::unique_ptr<ViewWidget>& w) { return w.get() == widget; });
}

int NoteWidgetList::SaveAll() {
  for (const auto& widget : widgets_) {
    // Stops at the first failure; the notes after it keep their mark and remain to be saved. A
    // pending error is preferred to the returned code.
    if (int rc = widget->Save()) return trvGetError() ? trvGetError() : rc;
  }
  return 0;
}

bool NoteWidgetList::DrawAll(WidgetCanvas& canvas) {
  for (const auto& widget : widgets_) {
    if (!widget->Draw(canvas)) return false;
  }
  return true;
}

bool NoteWidgetList::OnMouseMove(int mode, ViewPoint point) {
  // During a drag the moves go to the capturing widget alone, and the hover cursor is left as it
  // is.
  if (captured_) return captured_->OnMouseMove(mode, point);
  hoverCursor_ = 0;
  return Offer([&](ViewWidget& widget) { return widget.OnMouseMove(mode, point); });
}

bool NoteWidgetList::OnContextMenu(int mode, ViewPoint point) {
  return Offer([&](ViewWidget& widget) { return widget.OnContextMenu(mode, point); });
}

bool NoteWidgetList::OnDoubleClick(int mode, ViewPoint point) {
  return Offer([&](ViewWidget& widget) { return widget.OnDoubleClick(mode, point); });
}

// In the Sticky note mode a press on no icon makes a note there.
bool NoteWidgetList::OnButtonDown(int mode, ViewPoint point) {
  // Existing notes get the press first, so pressing an icon or an open window doesn't put a second
  // note on top.
  if (Offer([&](ViewWidget& widget) { return widget.OnButtonDown(mode, point); })) return true;
  if (mode != cmd::kModeNote) return false;
  CreateNote(point, host_->Model().GetPageNumber());
  return true;
}

// Without a user name it is asked instead, and the note comes with the
// next press: the press that asked became a click while the question was
// open.
int NoteWidgetList::CreateNote(ViewPoint point, int page) {
  const PageViewModel& model = host_->Model();
  // A note belongs to the page: a press on the grey beside it makes none.
  if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(model.PixelWidth()) ||
      point.y >= static_cast<float>(model.PixelHeight()))
    return 0;
  const std::string author = host_->UserName();
  if (author.empty()) {
    host_->AskUserName();
    return 0;
  }
  FPDoc* doc = host_->Document();
  if (!doc) return trvSetError(kErrInvalidArgument, "No document for the note");
  const std::string icon =
      lastIconPath_.empty() ? host_->IconsFolder() + "/Note.pdf" : lastIconPath_;
  // The down icon's name is built by replacing the last four characters, the extension: "Note.pdf"
  // becomes "NoteDown.pdf". The length test keeps the subtraction from wrapping round on a shorter
  // path.
  const std::string down = icon.size() > 4 ? icon.substr(0, icon.size() - 4) + "Down.pdf" : icon;
  AnnotItem* item = trvAnnotNewNote(doc, page, icon.c_str(), down.c_str());
  if (!item) return trvGetError();
  const ViewPoint corner = model.ScrollPointToPage({point.x - kNewIconOffset, point.y - kNewIconOffset});
  const ViewPoint popup = model.ScrollPointToPage({point.x - 1, point.y - 1});
  const FPRect iconRect = {corner.y, corner.x, corner.y - static_cast<float>(item->normalIcon.height),
                           corner.x + static_cast<float>(item->normalIcon.width)};
  const FPRect popupRect = {popup.y, popup.x, popup.y - 1, popup.x + 1};
  item->popupRect = popupRect;
  char16_t* name = utf8toistrAlloc(author.c_str());
  const int rc = trvAnnotSetNoteInfo(item, &iconRect, &popupRect, 1, name, u"", u"", "");
  std::free(name);
  if (rc) {
    // The item hasn't joined items_ yet, so it must be freed here on its own.
    trvAnnotFree(item);
    return rc;
  }
  // release() first, so that reset() doesn't free the old chain, which is now part of the new one.
  items_.reset(trvAnnotPrepend(items_.release(), item));
  auto* note = new NoteWidget(this, host_, item);
  Add(note);
  // The press goes on as a sizing drag; the note is saved when the button comes up, in
  // EndPopupDrag.
  note->BeginInitialSizing({point.x - 1, point.y - 1});
  return 0;
}

bool NoteWidgetList::OnButtonUp() { return captured_ && captured_->OnButtonUp(); }

void NoteWidgetList::Add(ViewWidget* widget) { widgets_.insert(widgets_.begin(), std::unique_ptr<ViewWidget>(widget)); }

void NoteWidgetList::SetCapture(ViewWidget* widget) {
  // A repeated capture by the same widget must not begin the host's capture twice. For another
  // widget the old one is ended first, which keeps the host's begin and end calls paired.
  if (captured_ == widget) return;
  ReleaseCapture();
  captured_ = widget;
  host_->BeginDragCapture();
}

void NoteWidgetList::ReleaseCapture() {
  if (!captured_) return;
  captured_ = nullptr;
  host_->EndDragCapture();
}

void NoteWidgetList::Select(ViewWidget* widget) {
  // Both the old and the new selection are repainted, as the selection affects how an icon is
  // drawn. Null just deselects.
  if (selected_) selected_->Invalidate();
  if (widget) widget->Invalidate();
  selected_ = widget;
}

bool NoteWidgetList::HideDragFrame() {
  if (!captured_) return false;
  captured_->HideDragFrame();
  return true;
}

bool NoteWidgetList::DeleteSelected(int mode) {
  // The cast gives null for no selection or for a widget that isn't a note, and nothing is deleted
  // outside the note mode.
  auto* note = mode == cmd::kModeNote ? dynamic_cast<NoteWidget*>(selected_) : nullptr;
  return note && note->Delete() == 0;
}

void NoteWidgetList::updateLastAnnot(const char* path) {
  // A null path leaves the last choice as it was.
  if (path) lastIconPath_.assign(path, strnlen(path, 256));
}
