#pragma once
// The sticky notes of the page shown: each Text annotation's icon drawn
// over the page at its own pixel size, selected by a click, dragged to a
// new place and opened in its note window by a double click. The widgets
// keep the note's texts, geometry and open state while the page is shown
// and write them back into the annotation (SaveAll) before the page
// changes and before the document is saved. Points are scroll coordinates;
// the modes are the view's mouse modes (shell/commands/command_ids.h): the
// widgets take events in the Hand and Sticky note modes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "doc/annotitems/annot_item.h"
#include "view/guide_drawing.h"
#include "view/page_overlays.h"
#include "view/page_view_model.h"

// The hover cursor over an icon: the standard arrow.
constexpr int kNoteCursorArrow = 1;
// The size of an icon drawn without icon records.
constexpr int kNoteDefaultIconWidth = 19;
constexpr int kNoteDefaultIconHeight = 21;

class NoteWidget;

// The note window as its widget needs it: shown or hidden, placed over the
// view (client coordinates) and told that the note's title text changed.
class NotePopup {
 public:
  virtual ~NotePopup() = default;
  virtual void ShowPopup(bool shown) = 0;
  virtual bool IsPopupShown() const = 0;
  virtual void Place(const ViewRect& client) = 0;
  virtual void TitleChanged() = 0;
  // The text takes the keyboard (a new note).
  virtual void FocusText() = 0;
  // The note's text was put back (Undo): the window shows it.
  virtual void ContentsChanged() {}
};

// The commands of a note's menu.
enum NoteMenuCommand : int {
  kNoteMenuNone = 0,
  kNoteMenuClose = 1,
  kNoteMenuOpen = 2,
  kNoteMenuDelete = 3,
  kNoteMenuProperties = 4,
};

// The smallest side of a note window the user sizes.
constexpr int kNoteSmallestSide = 65;

// What the widgets need of the page view.
class NoteWidgetHost {
 public:
  virtual ~NoteWidgetHost() = default;
  virtual const PageViewModel& Model() const = 0;
  // The document the notes belong to, or null.
  virtual FPDoc* Document() const = 0;
  // The view's drag capture (mouse capture and auto-scroll).
  virtual void BeginDragCapture() = 0;
  virtual void EndDragCapture() = 0;
  virtual void SetModified() = 0;
  // Repaints `rect` (client coordinates).
  virtual void InvalidateClient(const ViewRect& rect) = 0;
  // The note window of `note`, or null where there is no window.
  virtual std::unique_ptr<NotePopup> MakeNotePopup(NoteWidget* note) = 0;
  // Takes the note's annotation (and its popup) off the page: 0 or the
  // toolkit's error.
  virtual int DeleteNoteAnnot(AnnotItem* item) = 0;
  // The note's menu at `client` ("Close Note" when `shown`, else "Open
  // Note", "Delete", "Properties..."): the command chosen, or none.
  virtual int ChooseNoteCommand(bool shown, ViewPoint client) = 0;
  // The user's name, the author of new notes; AskUserName shows the User
  // Name dialog.
  virtual std::string UserName() const = 0;
  virtual void AskUserName() = 0;
  // The folder of the note icons (Note.pdf, NoteDown.pdf, ...).
  virtual std::string IconsFolder() const = 0;
  // Shows page `page` (from 0), whose notes' widgets are then made (an
  // undo step of a note on another page).
  virtual void ShowNotePage(int page) { (void)page; }
};

struct NoteUndoState;
enum NoteChange : int;
// Frees a note's undo state that no step took.
struct NoteStateFree {
  void operator()(NoteUndoState* state) const;
};

class NoteWidgetList;

// What DrawAll paints: the icons over the page and the drag frames.
struct WidgetCanvas {
  std::vector<NoteIconOverlay>* icons;
  GuideCanvas* guides;  // may be null
};

class ViewWidget {
 public:
  ViewWidget(NoteWidgetList* list, NoteWidgetHost* host) : list_(list), host_(host) {}
  virtual ~ViewWidget() = default;
  ViewWidget(const ViewWidget&) = delete;
  ViewWidget& operator=(const ViewWidget&) = delete;

  // False stops the list's drawing.
  virtual bool Draw(WidgetCanvas& canvas) = 0;
  virtual bool OnMouseMove(int mode, ViewPoint point) = 0;
  virtual bool OnContextMenu(int mode, ViewPoint point) = 0;
  virtual bool OnDoubleClick(int mode, ViewPoint point) = 0;
  virtual bool OnButtonDown(int mode, ViewPoint point) = 0;
  virtual bool OnButtonUp() = 0;
  virtual void Invalidate() = 0;
  virtual void HideDragFrame() = 0;
  // 0, or the toolkit's error code.
  virtual int Save() = 0;
  virtual void OnDragEnd() {}

 protected:
  NoteWidgetList* list_;
  NoteWidgetHost* host_;
};

// A draggable icon: a press on it begins a move of its rectangle, shown by
// a frame that follows the pointer; the release puts it there.
class IconWidget : public ViewWidget {
 public:
  using ViewWidget::ViewWidget;
  bool Draw(WidgetCanvas& canvas) override;
  bool OnMouseMove(int mode, ViewPoint point) override;
  bool OnButtonUp() override;
  void Invalidate() override;
  void HideDragFrame() override;
  int Save() override { return 0; }
  virtual void SetHoverCursor(int mode) = 0;
  virtual bool AcceptsMode(int mode) const = 0;

  // Upright page space.
  const FPRect& IconRect() const { return iconRect_; }
  bool HitTest(ViewPoint point) const;
  int IconWidth() const { return iconWidth_; }
  int IconHeight() const { return iconHeight_; }

 protected:
  void BeginDrag(ViewPoint point, FPRect* dragged, bool resize);
  // The icon rectangle at the current zoom from its top left corner.
  void FitIconRect();
  void DrawDragFrame(WidgetCanvas& canvas) const;

  int iconWidth_ = kNoteDefaultIconWidth, iconHeight_ = kNoteDefaultIconHeight;
  int minDragWidth_ = -1, minDragHeight_ = -1;
  FPRect iconRect_ = {};
  FPRect* dragged_ = nullptr;
  ViewPoint dragOffset_ = {};
  ViewPoint pressPoint_ = {};
  ViewRect dragFrame_ = {};
  bool frameDrawn_ = false, frameHidden_ = false, resize_ = false, wasSelected_ = false;
};

// One sticky note over its annotation item (owned by the list's notes).
class NoteWidget : public IconWidget {
 public:
  NoteWidget(NoteWidgetList* list, NoteWidgetHost* host, AnnotItem* item);
  ~NoteWidget() override;

  bool Draw(WidgetCanvas& canvas) override;
  bool OnMouseMove(int mode, ViewPoint point) override;
  bool OnContextMenu(int mode, ViewPoint point) override;
  bool OnDoubleClick(int mode, ViewPoint point) override;
  bool OnButtonDown(int mode, ViewPoint point) override;
  int Save() override;
  void OnDragEnd() override;
  void SetHoverCursor(int mode) override;
  bool AcceptsMode(int mode) const override;

  // The change date becomes now, the shown date follows and the document
  // is marked modified.
  void RecordChange();
  void Open();
  void Close();
  // Takes the annotation off the page and the widget out of its list
  // (which deletes it): 0 or the toolkit's error (the note then stays).
  int Delete();
  // The note window's text changed: one undo step "note text" for a run
  // of changes to this note's text.
  void SetContents(const std::u16string& contents);
  // Note Properties (through the prompt): the icon, colour, title and
  // author chosen become the note's, and the change is recorded, one undo
  // step "note properties". False when cancelled or nothing changed.
  bool ShowProperties();
  // The note's state as an undo record keeps it (view/tools/note_undo.cpp):
  // its text, title, author, colour and icon; null for a note not yet
  // written. RestoreState puts such a state back as a change of the note.
  NoteUndoState* CaptureState(NoteChange change) const;
  void RestoreState(const NoteUndoState& state);
  // Whether `state` is this note's.
  bool HoldsState(const NoteUndoState& state) const;
  // A press at `point` (scroll coordinates) on the note window's title bar
  // moves it, on its size grip sizes it (at least 65 pixels each way); the
  // view's release ends the drag. Moving the icon or the window and sizing
  // the window are undo steps ("move note", "note window").
  void BeginPopupDrag(ViewPoint point, bool resize);
  // A new note's window is sized by a drag from `point` (its top left
  // corner): 200 x 200 pixels after a click (the pointer within a few
  // pixels of the press), at least 65 a side after a drag; the note is then
  // saved and its text takes the keyboard.
  void BeginInitialSizing(ViewPoint point);

  AnnotItem* Item() const { return item_; }
  bool IsOpen() const { return open_; }
  const std::u16string& Author() const { return author_; }
  const std::u16string& Title() const { return title_; }
  const std::u16string& Modified() const { return modified_; }
  const std::u16string& Contents() const { return contents_; }
  const std::string& ChangeDate() const { return changeDate_; }
  const float* Colour() const { return colour_; }
  // The note window's place over the view (client coordinates).
  ViewRect PopupClientRect() const;
  // Whether `point` (scroll coordinates) lies on the note's shown window.
  bool PopupHit(ViewPoint point) const;

 private:
  void PlacePopup();
  void EndPopupDrag();
  // The icon of file `path` (and its pressed twin); false with the note's
  // icon kept when it cannot be loaded.
  bool ChangeIcon(const std::string& path);
  void ChangeColour(const float colour[3]);
  // Pushes the note's state before a change on the document's undo stack;
  // a change of the text folds into the step before it when that is this
  // note's text too.
  void RecordUndo(NoteChange change);

  AnnotItem* item_;
  std::unique_ptr<NotePopup> popup_;
  float colour_[3] = {1, 1, 0};
  std::u16string title_, author_, modified_, contents_;
  bool open_ = false;
  bool changed_ = false;  // not written into the annotation yet
  FPPoint popupPos_ = {};
  int popupWidth_ = 0, popupHeight_ = 0;
  ViewPoint lastPopupPos_ = {-1, -1};
  FPRect popupRect_ = {};  // the rectangle a drag of the window changes
  int savedIconWidth_ = 0, savedIconHeight_ = 0;
  bool initialSizing_ = false;
  float readWidth_ = 0, readHeight_ = 0;  // the annotation's own size
  // The note before a drag of its icon or window: an undo step when the
  // drag moved something.
  std::unique_ptr<NoteUndoState, NoteStateFree> dragBefore_;
  std::string changeDate_;
};

class NoteWidgetList {
 public:
  explicit NoteWidgetList(NoteWidgetHost* host) : host_(host) {}
  ~NoteWidgetList();
  NoteWidgetList(const NoteWidgetList&) = delete;
  NoteWidgetList& operator=(const NoteWidgetList&) = delete;

  // A widget for each Text item of `notes` on page `page` (of
  // `pageCount`); the list owns the items from then on.
  void CreateNoteWidgets(AnnotItem* notes, int page, int pageCount);
  void Clear();
  void Remove(ViewWidget* widget);
  int SaveAll();
  bool DrawAll(WidgetCanvas& canvas);
  bool OnMouseMove(int mode, ViewPoint point);
  bool OnContextMenu(int mode, ViewPoint point);
  bool OnDoubleClick(int mode, ViewPoint point);
  bool OnButtonDown(int mode, ViewPoint point);
  bool OnButtonUp();
  // In front of the list.
  void Add(ViewWidget* widget);
  void SetCapture(ViewWidget* widget);
  void ReleaseCapture();
  void Select(ViewWidget* widget);
  bool IsSelected(const ViewWidget* widget) const { return widget && widget == selected_; }
  bool IsCaptured(const ViewWidget* widget) const { return widget && widget == captured_; }
  bool HideDragFrame();
  // True when a note was deleted.
  bool DeleteSelected(int mode);
  void SetHoverCursor(int cursor) { hoverCursor_ = cursor; }
  // 0 when no widget has the pointer.
  int HoverCursor() const { return hoverCursor_; }
  bool HasCapture() const { return captured_ != nullptr; }
  void updateLastAnnot(const char* path);
  // A new note at `point` (scroll coordinates) of page `page`, the user
  // sizing its window: 0, or the toolkit's error (no note made). A point
  // off the page makes none. Without a
  // user name the User Name dialog is shown first: the name given, the note
  // is made at once with its window 200 x 200 pixels; cancelled, none (0).
  int CreateNote(ViewPoint point, int page);
  const std::string& LastIconPath() const { return lastIconPath_; }
  // The note `state` was taken of, its page shown first when another is;
  // null (error 15) when it is gone.
  NoteWidget* NoteOf(const NoteUndoState& state);
  // The widgets, front first.
  const std::vector<std::unique_ptr<ViewWidget>>& Widgets() const { return widgets_; }

 private:
  // Offers an event to each widget, front first, until one takes it.
  template <typename Event>
  bool Offer(Event event) {
    for (const auto& widget : widgets_) {
      if (event(*widget)) return true;
    }
    return false;
  }

  struct ItemsDeleter {
    void operator()(AnnotItem* list) const;
  };
  NoteWidgetHost* host_;
  std::vector<std::unique_ptr<ViewWidget>> widgets_;
  std::unique_ptr<AnnotItem, ItemsDeleter> items_;
  ViewWidget* selected_ = nullptr;
  ViewWidget* captured_ = nullptr;
  int hoverCursor_ = 0;
  std::string lastIconPath_;
};
