#pragma once
// The main window's tool bars: the main bar (with the fill/line colour
// button) and the drawing bar (the format bar: wx/frame/format_bar.h; the
// ruler: wx/frame/ruler_bar.h).
#include "wx/base/framework_names.h"

class CMainToolBar : public CToolBar {
 public:
  explicit CMainToolBar(wxWindow* parent);
  // Paints the colour button (shell/colour_button_picture.h): the fill and
  // line colours; a first component of -1 stands for no colour.
  void MakeColourBitmap(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen, int lineBlue);

 private:
  // The colour button's picture becomes `bitmap`, and the bar is repainted.
  void ReplaceButtonImage(const wxBitmapBundle& bitmap);
};

// The drawing tools: Pencil, Rectangle, Lines, Circles and Pen.
CToolBar* createDrawingToolBar(wxWindow* parent);
