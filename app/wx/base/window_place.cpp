/*
 * Carries window rectangles between wxWidgets and the position store, measuring each against the
 * work area of the window's own screen.
 */
#include "wx/base/window_place.h"

#include <wx/display.h>
#include <wx/window.h>

ScreenRect toScreenRect(const wxRect& rect) {
  // GetRight would give the last pixel inside, so the edge is summed: left 10 and width 100 give
  // 110, not 109.
  return {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(), rect.GetTop() + rect.GetHeight()};
}

wxRect workArea(const wxWindow* window) {
  const int index = wxDisplay::GetFromWindow(window);
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

void saveWindowPosition(const char* key, wxWindow* window) {
  storeWindowPosition(key, toScreenRect(window->GetScreenRect()));
}

void placeMainWindow(const char* key, wxWindow* window) {
  const wxRect screen = workArea(window);
  std::optional<WindowPlace> place = storedWindowPosition(key, screen.GetWidth(), screen.GetHeight());
  if (!place) place = defaultMainWindowPlace(toScreenRect(screen));
  window->SetSize(place->x, place->y, place->width, place->height);
}

void restoreWindowPosition(const char* key, wxWindow* window) {
  const wxRect screen = workArea(window);
  // Only the position is applied; the window keeps its size, unlike in placeMainWindow.
  if (std::optional<WindowPlace> place = storedWindowPosition(key, screen.GetWidth(), screen.GetHeight()))
    window->Move(place->x, place->y);
}
