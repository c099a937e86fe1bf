#include "wx/base/window_place.h"

#include <wx/display.h>
#include <wx/window.h>

#include "shell/window_position.h"

void saveWindowPosition(const char* key, wxWindow* window) {
  wxRect rect = window->GetScreenRect();
  storeWindowPosition(key, {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
                            rect.GetTop() + rect.GetHeight()});
}

namespace {

// The work area of the screen `window` is on (the first screen when it is on none).
wxRect workArea(const wxWindow* window) {
  const int index = wxDisplay::GetFromWindow(window);
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

}  // namespace

void placeMainWindow(const char* key, wxWindow* window) {
  const wxRect screen = workArea(window);
  std::optional<WindowPlace> place = storedWindowPosition(key, screen.GetWidth(), screen.GetHeight());
  if (!place) place = defaultMainWindowPlace({screen.GetLeft(), screen.GetTop(), screen.GetRight() + 1,
                                              screen.GetBottom() + 1});
  window->SetSize(place->x, place->y, place->width, place->height);
}

void restoreWindowPosition(const char* key, wxWindow* window) {
  const wxRect screen = workArea(window);
  if (std::optional<WindowPlace> place = storedWindowPosition(key, screen.GetWidth(), screen.GetHeight()))
    window->Move(place->x, place->y);
}
