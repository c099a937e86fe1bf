#include "wx/frame/tool_art.h"

#include <wx/image.h>

#include <cstring>
#include <string>

#include "shell/colour_button_picture.h"

namespace {

struct CommandArt {
  int command;
  const char* name;
};

// Every button of the main, drawing and format bars.
constexpr CommandArt kCommandArt[] = {
    {57601, "open"},       {57603, "save"},       {57607, "print"},   {1170, "actual-size"},
    {1171, "fit-window"},  {1172, "fit-width"},   {1070, "hand"},     {1071, "zoom"},
    {1072, "crop"},        {1073, "note"},        {1074, "article"},  {1075, "table-box"},
    {1076, "link"},        {1077, "image-box"},   {1079, "select"},   {1080, "rotate"},
    {1081, "text"},        {1082, "connect"},     {1228, "pencil"},   {1229, "rectangle"},
    {1230, "lines"},       {1231, "circles"},     {1232, "pen"},
    // The format bar's buttons.
    {991, "align-left"},   {992, "align-centre"}, {994, "align-right"}, {995, "justify"},
    {1004, "underline"},   {1000, "superscript"}, {1001, "subscript"},
    {996, "spacing-single"}, {997, "spacing-half"}, {998, "spacing-double"},
    // The pictures beside the format bar's fields.
    {716, "letter-spacing"}, {717, "word-spacing"}, {736, "text-rise"}, {725, "space-after"}, {724, "leading"},
};

}  // namespace

const char* toolArtSvg(int command) {
  for (const CommandArt& art : kCommandArt) {
    if (art.command != command) continue;
    for (int i = 0; i < kToolArtSvgCount; ++i) {
      if (std::strcmp(kToolArtSvgs[i].name, art.name) == 0) return kToolArtSvgs[i].svg;
    }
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
      const uint8_t* p = pixels.data() + (y * kColourButtonWidth + x) * 3;
      image.SetRGB(x, y, p[0], p[1], p[2]);
    }
  }
  return wxBitmapBundle(wxBitmap(image));
}
