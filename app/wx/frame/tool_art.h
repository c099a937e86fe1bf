#pragma once
// The tool bars' artwork: SVG pictures of our own (wx/frame/tool_art/*.svg,
// compiled in as texts), drawn at the bar's size, so that a screen of
// higher density gets them sharp.
#include <wx/bmpbndl.h>

// One picture: its file's name without ".svg", and the file's text.
struct ToolArtSvg {
  const char* name;
  const char* svg;
};
extern const ToolArtSvg kToolArtSvgs[];
extern const int kToolArtSvgCount;

// The buttons' size on the bar, in pixels at the normal density.
constexpr int kToolArtSize = 16;

// The SVG text of tool-bar button `command`; null for a command without one.
const char* toolArtSvg(int command);
// The picture of button `command`; an empty bundle without one.
wxBitmapBundle toolArt(int command);
// The fill/line colour button (shell/colour_button_picture.h); a first
// component of -1 stands for no colour.
wxBitmapBundle colourButtonArt(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen, int lineBlue);
