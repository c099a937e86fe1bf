#pragma once
// The page view's command layer, without a window: the main frame hands
// it every command about the page's content (the object commands, the
// clipboard, Undo, Select All and None, alignment, colours and width),
// and it forwards each to the tool that owns the selection, the selection
// tool in the Select and Rotate modes, the Text tool while text is
// edited. The view is reached through ViewCommandHost.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/document_record.h"
#include "doc/content/gstate.h"
#include "shell/commands/object_attributes.h"
#include "view/tools/select_tool.h"

class VantaTextObj;

class ViewCommandHost {
 public:
  virtual ~ViewCommandHost() = default;
  virtual FPDoc* GetDocument() const = 0;
  // The current page (from 0), -1 without one.
  virtual int GetPageNumber() const = 0;
  // The view's selection tool (made when first needed); null without a
  // document.
  virtual VantaSelectObj* GetSelectTool() = 0;
  virtual int GetMouseMode() const = 0;
  // The Select tool becomes the view's (its button pressed).
  virtual void SelectSelectionTool() = 0;
  // Repaints the page shown; `rect` (upright page space) grown by
  // `pixels`, or all of it.
  virtual void InvalidatePageRect(const FPRect& rect, int pixels) = 0;
  virtual void RepaintPage() = 0;
  virtual void SetModified() = 0;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // The main frame's drawing attributes, which new objects take; null
  // without a frame.
  virtual const GState* getDrawingStyle() const { return nullptr; }
  // An undo or redo step is about to change the page's text: the Text
  // tool lets go of its caret, whose line the step may replace, and finds
  // it again after the step where its text still stands.
  virtual void HoldTextCaret() = 0;
  virtual void FindTextCaret() = 0;
  // The Text tool while it edits text (it has a caret), else null.
  virtual VantaTextObj* GetEditedText() { return nullptr; }
  // The tool of the mouse mode runs `id` itself (the Text tool's clipboard
  // while text is edited): true when it took it.
  virtual bool ToolRunsCommand(int id) = 0;
};

class ViewCommands {
 public:
  explicit ViewCommands(ViewCommandHost* host) : host_(host) {}

  // The selection tool's commands (each 0 or the error; nothing without
  // the tool).
  int HideSelection();
  int ShowAll();
  int GroupSelection();
  int UngroupSelection();
  int SendToBack();
  int BringToFront();
  int LockSelection();
  int UnlockAll();
  int ConvertToClip();
  int ConvertFromClip();
  int AddToClip();
  int RemoveFromClip();
  int Undo();
  int Redo();
  int AlignObjects(char letter);
  // Deletes the clipping path of the first selected object.
  int DeleteClipMask();

  void HideRotationCentre();
  void ShowRotationCentre();
  void ForgetRotationCentre();

  VantaSelectObj* GetSelectTool() { return host_->GetSelectTool(); }
  FPSelect* GetSelectionList();
  VisObj* GetSelectedImage();
  bool HasObjectSelection();

  // Select All in the Select mode; false when nothing could take it.
  bool SelectAll();
  void SelectNone();
  void DeleteSelection();
  int CutSelection();
  int CopySelection();
  // Copied objects are pasted in the Select mode (chosen first).
  int Paste();

  // The selected objects' colours and width, else the selected text's,
  // else with `useStyle` those of the drawing attributes (a colour never
  // set reads as none); false when none applies.
  bool GetSelectionColours(SelectionColours* out, bool useStyle);
  // The setters act on the selected objects, else on the edited text (its
  // colours need a text selection).
  int SetSelectionLineWidth(float width);
  int SetSelectionFillColour(const FPColour& colour, int flag);
  int SetSelectionStrokeColour(const FPColour& colour, int flag);
  int RemoveFill(int flag);
  int RemoveStroke(int flag);

  // The view's state for other commands.
  bool IsSelectMode() const;
  int GetMouseMode() const { return host_->GetMouseMode(); }
  // The owner password was given, or the document's permissions hold all
  // of `bits`; false without a document.
  bool HasPermission(uint32_t bits) const;

 private:
  // `onText` on the Text tool while it edits, unless objects are selected
  // (`onObjects` on the selection tool then).
  template <typename Objects, typename Text>
  int OnSelectionOrText(Objects onObjects, Text onText);
  // The selection tool in the Select mode, else null.
  VantaSelectObj* SelectModeTool();
  template <typename Run>
  int WithTool(Run run);
  // `run` on the selection tool when objects are selected on the page shown.
  template <typename Run>
  int OnSelection(Run run);

  ViewCommandHost* host_;
};

// Whether `id` is one of the commands RunViewCommand runs.
bool isViewCommand(int id);

// Runs view command `id` on the page shown, which is held with its display
// list meanwhile; the failure (shown to the user) or 0. The page is
// repainted afterwards.
int RunViewCommand(ViewCommands& view, ViewCommandHost& host, int id);

// Applies what `chosen` changes from `before` to the selected objects or
// the edited text's selection: a line width that differs by 0.0001 or
// more, then the fill, then the line (a mixed colour left alone, none
// removed). One undo group "object attributes". 0 or the error.
int applyObjectAttributes(ViewCommands& view, const ObjectAttributes& before, const ObjectAttributes& chosen);
