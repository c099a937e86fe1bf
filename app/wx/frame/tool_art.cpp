/*
 * Turns a command number into a button picture, and two colours into the picture of the colour
 * button. The command first becomes a picture name, taken from its command row or from the format
 * bar's table, and the name then becomes SVG text through the compiled-in array. The colour button
 * takes no part in that lookup: its pixels are computed and copied into a bitmap.
 */
#include "wx/frame/tool_art.h"

#include <wx/image.h>

#include <cstring>
#include <string>

#include "shell/colour_button_picture.h"
#include "shell/commands/command_rows.h"

namespace {

struct CommandArt {
  int command;
  const char* name;
};

// The format bar's pictures (the main and drawing bars' are their command
// rows'): its buttons,
constexpr CommandArt kFormatBarArt[] = {
    {991, "align-left"},   {992, "align-centre"}, {994, "align-right"}, {995, "justify"},
    {1004, "underline"},   {1000, "superscript"}, {1001, "subscript"},
    {996, "spacing-single"}, {997, "spacing-half"}, {998, "spacing-double"},
    // and the pictures beside its fields.
    {716, "letter-spacing"}, {717, "word-spacing"}, {736, "text-rise"}, {725, "space-after"}, {724, "leading"},
};

}  // namespace

namespace {

// A command row without art does not end the search: 991 still gives "align-left" when its row is
// missing or names no picture.
const char* artName(int command) {
  if (const CommandRow* row = findCommandRow(command); row && row->art) return row->art;
  for (const CommandArt& art : kFormatBarArt) {
    if (art.command == command) return art.name;
  }
  return nullptr;
}

}  // namespace

const char* toolArtSvg(int command) {
  const char* name = artName(command);
  // Testing the name in the loop condition keeps a null one away from strcmp. A name that matches
  // no compiled-in picture ends in null too.
  for (int i = 0; name && i < kToolArtSvgCount; ++i) {
    if (std::strcmp(kToolArtSvgs[i].name, name) == 0) return kToolArtSvgs[i].svg;
  }
  return nullptr;
}

wxBitmapBundle toolArt(int command) {
  const char* svg = toolArtSvg(command);
  return svg ? wxBitmapBundle::FromSVG(svg, wxSize(kToolArtSize, kToolArtSize)) : wxBitmapBundle();
}

wxBitmapBundle colourButtonArt(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen, int lineBlue) {
  const float fill[3] = {static_cast<float>(fillRed), static_cast<float>(fillGreen), static_cast<float>(fillBlue)};
  const float line[3] = {static_cast<float>(lineRed), static_cast<float>(lineGreen), static_cast<float>(lineBlue)};
  const ColourButtonPixels pixels = colourButtonPixels(fill, line);
  // The bar's buttons are square: the picture sits at the top, a background row under it.
  wxImage image(kToolArtSize, kToolArtSize);
  image.SetRGB(wxRect(0, 0, kToolArtSize, kToolArtSize), 236, 233, 216);
  for (int y = 0; y < kColourButtonHeight; ++y) {
    for (int x = 0; x < kColourButtonWidth; ++x) {
      // Three bytes a pixel, rows packed without padding: x 2, y 1 starts at byte
      // (kColourButtonWidth + 2) * 3.
      const uint8_t* p = pixels.data() + (y * kColourButtonWidth + x) * 3;
      image.SetRGB(x, y, p[0], p[1], p[2]);
    }
  }
  return wxBitmapBundle(wxBitmap(image));
}
