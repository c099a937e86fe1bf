#pragma once
// The Text mode's tool: a caret placed in the re-flowable text of the page
// (the page's stories are built at the first click, inside the undo group
// "Begin Edit"), a selection made by Shift, a drag or repeated clicks, and
// every keystroke, deletion and clipboard step turned into an edit of the
// story, each its own undo group. The caret and the selection are drawn
// from this state on every paint, so nothing is left on the screen. A page
// only clicked into returns to its content when the tool lets go.
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/tools/page_tool.h"
#include "view/tools/text_frame_tracker.h"

struct FPColour;
struct SelectionColours;
struct FPFont;
struct FPObj;
struct TLine;
struct TLSelect;
struct TRVPage;
struct TextEditRecord;

// A caret position: the caret stands before the character at `index`.
struct TextPos {
  TLine* line = nullptr;
  int32_t index = -1;
  bool operator==(const TextPos&) const = default;
};

// A character of the private clipboard fragment, in its font and size
// (one em in page units).
struct FragmentChar {
  char16_t code;
  FPFont* font;
  float size;
};

// Undo values of the tool's groups.
constexpr int32_t kTextEditUndoValue = 8;

class VantaTextObj final : public PageTool {
 public:
  explicit VantaTextObj(ToolContext* context);
  VantaTextObj(const VantaTextObj&) = delete;
  VantaTextObj& operator=(const VantaTextObj&) = delete;
  ~VantaTextObj() override;

  bool Press(int flags, ViewPoint point) override;
  bool Drag(int flags, ViewPoint point, bool inside) override;
  bool Release(int flags, ViewPoint point, bool wasDown) override;
  bool DoubleClick(int flags, ViewPoint point) override;
  bool Hover(int flags, ViewPoint point) override;
  bool KeyDown(ToolKey key) override;
  bool KeyUp(ToolKey key) override;
  bool OnChar(int code) override;
  // The view scrolled during a drag (a ToolScrollDirection): the dragged
  // frame edge, or the new box's band, follows to that window edge.
  void FollowScroll(int side) override;
  void Draw(GuideCanvas& canvas) const override;
  // The view lets go of the tool (mode left, page changed, document saved
  // or closed): FinishEditing.
  void Cancel() override;

  // Undoes the "Begin Edit" group when nothing was edited since and
  // forgets the caret.
  void FinishEditing();
  // Forgets caret and anchor (an undo may have replaced their lines).
  void ClearCaret();
  void ForgetCaret() override { ClearCaret(); }
  // The caret across an undo or redo step, a save and its reopening
  // (text_caret_keep.cpp): held as the characters at it and before it and
  // its place, found again before the first or after the second, else at
  // the line standing at that place; a caret whose text went is not put
  // back.
  void HoldCaret() override;
  void FindHeldCaret() override;
  bool CaretPlace(int* page, FPPoint* upright) const override;
  void PlaceCaretAt(FPPoint upright) override;
  // The caret before the first character of the block of `line` on the
  // page shown (the block picked in the Connect Text Blocks mode), no
  // selection, and editing begun on its story.
  void BeginEditAt(TLine* line) override;
  // Inserts one character at the caret, over the selection when there is
  // one: 10 a paragraph end, 13 a forced break. True when it was inserted.
  bool InsertChar(int code);
  // Whether `code` can be typed at the caret: its font, or another of the
  // family, shows it (control codes always).
  bool CanInsertChar(int code) const;
  // Backspace and Delete: the selection, else one character.
  void DeleteBackward();
  void DeleteForward();
  // Control+Backspace and Control+Delete: the selection, else the caret's
  // text back to the start of its word (or the word before), or on to the
  // next word's start; one undo step "delete".
  void DeleteWord(bool forward);
  // A caret key or its command: the caret moved by `key`; with `extend`
  // the selection grows to it from where the caret stood, else it goes.
  void MoveCaret(ToolKey key, bool extend);
  // The selection as the Delete Selection command removes it.
  void DeleteSelection();
  // The clipboard as UTF-8 text. Copy without the document's copy
  // permission shows why and leaves the clipboard as it was. Each false
  // when nothing was done.
  bool Copy();
  bool Cut();
  bool Paste();
  // Select All: the caret's whole story.
  void SelectStory();
  // The Edit menu's commands while text is edited (copy, cut, paste,
  // delete, select all): true when the tool took `id`.
  bool RunCommand(int id) override;
  bool HasTextCaret() const override { return caret_.line != nullptr; }
  bool HasTextSelection() const override { return anchor_.line && anchor_ != caret_; }
  // Makes `selection`'s run the selection (anchor at its start, caret
  // after its end); false when the selection is no longer in the story.
  bool SetSelection(TLSelect* selection);

  // Text attributes (text_attributes.cpp): each changes the selection, or
  // where said the character or paragraph at the caret, in one undo group
  // with its own label, re-flows the story and keeps the selection. Nothing
  // happens without the document's modify permission. Sizes, rises and
  // leadings are in points; spacings in thousandths of an em.
  void SetFontSize(float size);
  // 1 when the selection took the font; 0 (after saying why) when the
  // font lacks some of its characters, before anything changed.
  int SetFont(FPFont* font);
  // A superscript (`super`) or subscript press on the selection or the
  // character at the caret.
  void SetScript(bool super);
  // Underline (0) or strike-through (1) on the selection, or the word at
  // the caret: on for all unless all carry it, then off for all.
  void ToggleDecoration(int kind);
  // The decoration dialog's settings of `kind` on `selection` (the
  // selection, or the word at the caret, taken when it opened): one undo
  // group labelled by the kind; the caret and the selection stay.
  void ApplyDecoration(TLSelect* selection, const TextEditRecord* settings, int kind);
  // The selection, or a new one of the word at the caret; null without
  // either. The caller frees it.
  TLSelect* SelectionOrCaretWord() const;
  void SetTextRise(float rise);
  void SetLetterSpacing(float spacing);
  void SetWordSpacing(float spacing);
  // A paragraph key on the selection's paragraphs, or the caret line's.
  void SetParaObject(const char* key, const FPObj* value);
  // A number key, joining the caller's undo group (it opens none).
  void SetParaNumber(const char* key, float value);
  // The leading box's text ("Single", "1½ Line", "Double", a number).
  void SetLeadingPreset(std::string_view text, bool exactly);
  // The Line Spacing dialog's result: "Auto" multiplies `value` by the
  // single line's 1.2; a value of 1000000 changes only the mode.
  void SetLeading(const char* mode, float value);
  // A paragraph style chosen by its display name for the selection's
  // paragraphs (or the caret's), in one group "style", the story re-flowed
  // when it changed; a style whose font lacks some of the characters is
  // refused before anything changes. Chosen again for a selection of that
  // style in one font and size, the user is asked whether the style is to
  // be redefined from the selection instead.
  void ApplyStyle(const std::string& name);
  // The selection, or a new one of the character at the caret; null
  // without a caret. The caller frees it.
  TLSelect* SelectionOrCaretChar() const;

  // Lines (text_lines.cpp). Re-flows the caret's story, the caret and the
  // selection kept; with `fitText` the leading of its blocks is searched
  // until the text fills its galleys ("Fit Text"). 0 or the engine's error.
  // The document takes the hyphenation preference first (every story laid
  // out again when it changed); text the re-flow puts outside its
  // clipping path asks whether to delete the path (Cancel, offered while
  // Replace All runs, gives error 31).
  int ReflowStory(bool fitText);
  // The caret line takes `left` and `right` (upright x) as its own limits;
  // with a selection its lines take the left (`side` 1) or the right (2)
  // one. One undo group "line position"; other sides do nothing.
  void SetLinePosition(float left, float right, int side);
  // Fixes (1) or unfixes (0) the widths of the selected lines, or the
  // caret's line: each keeps its present left and right as its own limits
  // while fixed. No undo group and no re-flow.
  void SetFixedLineWidth(int on);
  // Asked by the re-flow whether a font may be un-embedded to show a
  // hyphen: never (told with flag 0, error 31 "Cannot unembed font").
  static int UnembedFont(FPFont* font, int flag, void* tool);

  // Colours of the selection (text_colours.cpp); nothing without one.
  // Fill and remove-fill open "change colour" and close it when `close`
  // is 1; stroke opens it only when `open` is 1 and always closes, so that
  // (fill, 0) then (stroke, 0) make one group. Remove stroke: "remove
  // colour". The stroke width is set without an undo record. 0 or the
  // engine's error.
  int SetFillColour(const FPColour& colour, int close);
  int SetStrokeColour(const FPColour& colour, int open);
  int RemoveFillColour(int close);
  int RemoveStrokeColour();
  int SetStrokeWidth(float width);
  // The fill and stroke common to the selection, none or mixed told
  // apart (Object Attributes leaves a mixed colour alone, but removes
  // none), and the stroke width (-1 when they differ); false without a
  // selection.
  bool GetColours(SelectionColours* out) const;

  // Text found elsewhere (Find, Spelling) made the selection: editing
  // begins on its story, its page is shown, the zoom grows until the text
  // is readable and the text is scrolled into view. The user-moved flag is
  // cleared, so that the finder can tell whether the caret moved since.
  bool ShowFound(TLSelect* found) override;
  bool MovedSinceFind() const override { return userMoved_; }
  bool TextCaretPosition(TLine** line, int32_t* index) const override {
    *line = caret_.line;
    *index = caret_.index;
    return caret_.line && caret_.index >= 0;
  }
  // Shows the caret's page and scrolls the caret into view: 0, or the
  // engine's error when the caret's line is overset.
  int ShowCaretPage();
  // Scrolls the selection's first line boxes into view, as many as fit.
  void ShowTextSelection(TLSelect* selection);
  // Zooms in until the caret is at least 17 pixels high (wider than fit to
  // width when it measures 35 or more), up to the zoom's limit.
  void AdjustZoomToText();
  // Goes to the caret's page and checks that anchor and caret still make a
  // selection there (after a Replace All step): false, told, when not.
  bool BuildSelection();
  // Editing ends: caret and selection go, the story's paragraph marks are
  // hidden and its changed lines repainted, the keys are the tools' again.
  void EndEdit();
  // Repaints the line's band (its box grown by 8 pixels, 3 more on the right).
  void InvalidateLine(TLine* line);
  // Repaints the lines of the story of `line` changed on the page shown.
  void RedrawChangedLines(TLine* line);

  // The format bar and the ruler (text_bars.cpp): shown with the caret's
  // attributes, hidden, enabled (while the document may be changed) or
  // disabled; SyncFormatControls makes them and the Text menu show the
  // text at the caret.
  void ShowFormatBar();
  void HideFormatBar();
  void EnableFormatBar();
  void DisableFormatBar();
  void SyncFormatControls();
  // The overlays drawn on each paint: the frames and the selection
  // highlight while drawing is enabled (SetDrawEnabled gives the state
  // before), the caret while shown, the frames while not hidden (all of
  // them, or those not being dragged).
  bool SetDrawEnabled(bool on);
  void ShowCaret();
  void HideCaret();
  void DrawGalleyFrames();
  void HideGalleyFrames(bool all);

  // The frames of the caret's story on the page shown (built when
  // needed) and the handle kind under the pointer: the dragged frame's,
  // else the first frame's hit, else 0.
  const std::vector<TextFrameTracker>& GalleyFrames() const;
  int GetHandleAtPoint(ViewPoint point) const;
  // A press on a link handle waits for the box the next drag draws, which
  // continues the story; Escape stops waiting.
  bool WaitsForLinkedBox() const { return linkGalley_ != nullptr; }
  // A new text box over the page rectangle (upright page space) with the
  // caret in it, continuing the story of the link handle pressed before:
  // one undo step "New Text Box". False when none was made (too small, no
  // font, no page).
  bool CreateTextBox(const FPRect& band);
  // Gives the galley frames up (an undo may have replaced the galleys).
  void FreeGalleyRects();

  // What the tests and the view read.
  const TextPos& Caret() const { return caret_; }
  const TextPos& Anchor() const { return anchor_; }
  bool Extending() const { return extend_; }
  // The selected text (UTF-8; paragraph ends as "\r\n"), empty without one.
  std::string SelectedText() const;
  // The caret's rectangle in client pixels (as drawn); false without one.
  bool CaretClientRect(ViewRect* out) const;

 private:
  ToolViewHost& Host() const { return context_->Host(); }
  FPPage* CaretPage() const;
  // The line of the caret's story nearest the upright page point, null
  // outside its galleys.
  TLine* StoryLineAt(FPPoint upright) const;
  // Builds the page's stories when needed and finds the line at the point.
  TLine* StartTextEditAt(FPPoint upright);
  // The caret's index in `line` for the upright page point: before the
  // character whose middle lies beyond the point along the line's own
  // direction (down or up the window on a turned page).
  static int32_t CharIndexAt(TLine* line, FPPoint upright);
  // The upright point in the space of the page's stories (a page whose
  // text runs at an angle puts it through its layout page's transform).
  FPPoint StoryPointOf(FPPoint upright) const;
  void BeginEdit();
  // Shows the caret's page, keeping caret, anchor and editing.
  void GoToCaretPage();
  void LeaveStory();
  // A new selection record from anchor to caret, null without one.
  TLSelect* MakeSelection() const;
  void DropSelection() { anchor_ = {}; }
  // Where `key` takes the caret, a selection left alone.
  TextPos CaretMovedBy(ToolKey key) const;
  bool ModifyAllowed() const;
  void InvalidateCaret();
  // Repaints a line's band: its box (upright page space) grown by 8
  // pixels, 3 more on the right.
  void InvalidateBand(const FPRect& box);
  void InvalidateChangedLines();
  void InvalidateStory();
  // The outlines of the frames whose galleys an edit moved, where they
  // stood and where they stand (the window repaints only what is damaged).
  void InvalidateMovedFrames();
  // Inserts clipboard text at the caret inside the open group: 0 or the error.
  int InsertText(const std::u16string& text);
  // The fragment's characters inserted in their own fonts and sizes, the
  // story re-flowed, inside the open group: 0 or the error.
  int InsertFragment();
  // Whether the clipboard still holds the text copied with the fragment,
  // put there by this instance.
  bool FragmentOnClipboard() const;
  void AfterEdit(int rc);
  // Re-flows the story of the caret, kept as a character meanwhile (a
  // soft hyphen's position as the one before it), under the hyphenation
  // preference; asks about text it hid under a clip (AskDeleteHidingClip).
  // 0 or the engine's error.
  int ReflowKeepingCaret(bool fitText);
  // The hyphenation preference given to the caret's document.
  void GiveHyphenationPreference();
  // Whether no text of the caret's story lies outside its clipping path.
  bool StoryFullyShown() const;
  // Message 965 when an edit put text of the caret's story outside its
  // clipping path (`wasShown`: none was before): Yes deletes the path.
  // 0, the deletion's error, or 31 on Cancel.
  int AskDeleteHidingClip(bool wasShown);
  // A colour edit of the selection inside the group `label` (none: the
  // caller's), the changed lines repainted: 0 or the error.
  int ChangeColours(const char* label, bool open, bool close, const std::function<int(TLSelect*)>& change);
  // A decoration change on the selection or the word at the caret, which
  // stays where it was.
  void ChangeDecoration(TLSelect* selection, const char* label, const std::function<int(TLSelect*)>& change);
  // The common frame of the attribute setters: `change` on `selection`
  // inside the group `label`, the story re-flowed when `reflow`, the
  // selection (or the caret, for a one-character one) taken back after.
  // `failure` is the message shown before the engine's error.
  void ChangeText(TLSelect* selection, const char* label, const char* failure, bool reflow,
                  const std::function<int(TLSelect*)>& change);
  // The frames and the new text box (view/tools/text_frames.cpp): a press
  // on a handle, a frame's edge or a new box's band dragged, and their
  // release; each true when it took the message.
  bool PressFrame(ViewPoint point);
  bool DragFrameOrBand(ViewPoint point);
  // The dragged frame's edge to the pointer (client pixels), its size on
  // the status bar.
  void DragFrameTo(ViewPoint client);
  // Whether the pointer (view space) stands away from the last press on
  // the page (a press that begins editing may move the page in the window).
  bool MovedSincePress(ViewPoint point) const;
  bool ReleaseFrameOrBand(ViewPoint point);
  void CommitFrame(TextFrameTracker& frame);
  void FindCaretAfterResize(bool kept);
  void DrawFrames(GuideCanvas& canvas) const;
  // The outlines of the story's fixed-width lines on the page shown.
  void DrawFixedWidthMarks(GuideCanvas& canvas) const;

  ToolContext* context_;
  bool drawEnabled_ = true;
  bool caretShown_ = true;
  enum class FramesHidden { kNone, kIdle, kAll };
  FramesHidden framesHidden_ = FramesHidden::kNone;
  TextPos caret_;
  TextPos anchor_;
  bool editing_ = false;
  bool extend_ = false;
  bool dragging_ = false;
  bool userMoved_ = true;
  int64_t lastDoubleClick_ = 0;
  // The private clipboard fragment of the last Copy or Cut, and the text
  // put on the clipboard with it; both go when editing finishes (the fonts
  // belong to the document).
  std::vector<FragmentChar> fragment_;
  std::string fragmentText_;
  // The frames are the story's geometry on the page shown, rebuilt when
  // the page or the story changed.
  mutable std::vector<TextFrameTracker> frames_;
  mutable int framePage_ = -1;
  int dragFrame_ = -1;
  // The pointer's last place in a frame drag (client pixels).
  ViewPoint lastDragPoint_{};
  TextGalley* linkGalley_ = nullptr;
  // The caret held across an undo or redo step: its page (-1: none), the
  // characters at it and before it (compared, never read: the step may
  // have freed them) and its place (upright page space).
  struct HeldCaret {
    int page = -1;
    const VisObj* node = nullptr;
    const VisObj* before = nullptr;
    FPPoint place{};
  };
  HeldCaret held_;
  // A new text box's band: the press point and the pointer (upright page space).
  bool banding_ = false;
  FPPoint bandStart_{};
  FPPoint bandEnd_{};
};

// The Text menu's caret commands (Control with the arrows, Home and End;
// with Shift too they extend the selection): the key each moves by.
struct TextCaretCommand {
  int id;
  ToolKey key;
  bool extend;
};
// The caret command `id`, null for another command.
const TextCaretCommand* textCaretCommand(int id);

// A one-character selection to read attributes from where nothing is
// selected: normally the character before the caret, the one after it at
// a paragraph's start. Null on an empty line. Freed with std::free.
TLSelect* selectCharAtCaret(TLine* line, int32_t index);

// The tool of the Text mode.
std::unique_ptr<PageTool> makeTextTool(ToolContext& context);
