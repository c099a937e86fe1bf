#include "wx/frame/tool_art.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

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
};

// "#rrggbb", or none for a colour with a component of -1.
std::string colourText(int red, int green, int blue) {
  if (red < 0 || green < 0 || blue < 0) return {};
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", red & 0xff, green & 0xff, blue & 0xff);
  return text;
}

// A number as SVG writes it, whatever the locale.
std::string number(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// One half of the colour button, from `top` down `height` units.
std::string colourHalf(double top, double height, const std::string& colour) {
  const std::string box = "<rect x=\"1.5\" y=\"" + number(top) + "\" width=\"13\" height=\"" + number(height) +
                          "\" stroke=\"#2e3436\" fill=\"" + (colour.empty() ? "#ffffff" : colour) + "\"/>";
  if (!colour.empty()) return box;
  return box + "<path d=\"M2 " + number(top + height - 0.5) + "L14 " + number(top + 0.5) + "\" stroke=\"#cc0000\"/>";
}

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
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">" +
                          colourHalf(1.5, 6, colourText(fillRed, fillGreen, fillBlue)) +
                          colourHalf(8.5, 6, colourText(lineRed, lineGreen, lineBlue)) + "</svg>";
  return wxBitmapBundle::FromSVG(svg.c_str(), wxSize(kToolArtSize, kToolArtSize));
}
