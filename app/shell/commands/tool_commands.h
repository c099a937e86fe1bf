#pragma once
// Choosing a tool of the main tool bar or of the drawing tool bar: the
// page view's mouse mode changes and the bars' buttons follow, without a
// window (the view and the bars are reached through the interfaces below).

// What choosing a tool needs of the page view.
class ToolSelectionView {
 public:
  virtual ~ToolSelectionView() = default;
  virtual bool HasToolkitDocument() const = 0;
  virtual void HideRotateMarker() = 0;
  virtual void ShowRotateMarker() = 0;
  virtual void ClearRotateMark() = 0;
  // Completes a pending Pen object.
  virtual void FinishPenTool(int cancel) = 0;
  // Clears the selection; the Table Box and Link tools draw the outlines
  // of their boxes themselves while they are the view's tool.
  virtual void ClearSelection() = 0;
  // False when the view refuses the mode.
  virtual bool SetMouseMode(int mode) = 0;
  // Text editing has a current text block.
  virtual bool HasActiveTextBlock() const = 0;
};

// The check state of the tool bars' buttons, and the frame's shortcut keys.
class ToolButtons {
 public:
  virtual ~ToolButtons() = default;
  // Makes accelerator table `table` the one in force (1002: text editing).
  virtual void SetAccelerators(int table) = 0;
  virtual void CheckTool(int command) = 0;
  virtual void UncheckMainTools() = 0;
  virtual void CheckDrawingTool(int command) = 0;
  virtual void UncheckDrawingTools() = 0;
};

// OnToolCommand: tool `command` (1070-1082) becomes the view's tool.
void OnToolCommand(ToolSelectionView& view, ToolButtons& buttons, int command);
// OnDrawingTool: drawing tool `command` (1228-1232) becomes the view's tool.
void OnDrawingTool(ToolSelectionView& view, ToolButtons& buttons, int command);
