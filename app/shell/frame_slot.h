#pragma once
// The main frame as the rest of the program reaches it: one process-wide
// slot that the window layer fills once the frame exists and empties before
// it goes. The plain entry points below do nothing (or answer 0 or none)
// while it is empty, so status texts set during start-up or by a job
// without a window are dropped.
#include <string>

class FrameServices {
 public:
  virtual ~FrameServices() = default;
  // The page counter and page size from the document shown.
  virtual void UpdateNavigationBar() = 0;
  // Checks zoom button `kind` (0 Actual Size, 1 Fit in Window, 2 Fit
  // Width; any other unchecks them), then refreshes the zoom box.
  virtual void CheckZoomButton(int kind) = 0;
  // The zoom box shows the page view's zoom.
  virtual void UpdateZoomCombo() = 0;
  // Selects the tool button of mouse mode `mode` (tool_tables.h), when one
  // carries it.
  virtual void SetToolForMode(int mode) = 0;
  // The find dialog forgets its search.
  virtual void ResetSearch() = 0;
  // The page view's mark of the text found last goes.
  virtual void ClearHighlightRect() = 0;
};

FrameServices* mainFrame();
void setMainFrame(FrameServices* frame);

// Shows string `id` as the status text (progress_callbacks.h; kStrIdle,
// 57345, is the idle text).
void setStatusTextId(int id);
void refreshNavigationBar();
void checkZoomButton(int kind);
void updateZoomDisplay();
void selectToolForMode(int mode);
void resetFindState();
// The highlighted page area of the view, the mark of the text found last
// (the view draws it on every paint): clearing takes it away, as a new box
// or a click into text does.
void clearHighlightRect();
// Hands the hyphenation patterns of the preferred language (else
// "ukhyphen.tex") in the data folder, where they ship, to the toolkit: 0
// or its error.
int loadHyphenationPatterns();
