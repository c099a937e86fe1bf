#pragma once
// The main window's tool bars: the main bar (with the fill/line colour
// button), the drawing bar, and the ruler, which starts hidden and is
// shown while text is edited (the format bar: wx/frame/format_bar.h).
#include "wx/base/framework_names.h"

class CMainToolBar : public CToolBar {
 public:
  explicit CMainToolBar(wxWindow* parent);
  // Paints the colour button: the upper half in the fill colour, the lower
  // in the line colour; a component of -1 stands for no colour (white,
  // crossed out).
  void MakeColourBitmap(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen, int lineBlue);
};

// The drawing tools: Pencil, Rectangle, Lines, Circles and Pen.
CToolBar* createDrawingToolBar(wxWindow* parent);

// The ruler over the page while text is edited; hidden until then.
class CRulerBar : public wxPanel {
 public:
  explicit CRulerBar(wxWindow* parent);
};
