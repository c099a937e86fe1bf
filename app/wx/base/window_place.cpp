#include "wx/base/window_place.h"

#include <wx/display.h>
#include <wx/window.h>

#include "shell/window_position.h"

void saveWindowPosition(const char* key, wxWindow* window) {
  wxRect rect = window->GetScreenRect();
  storeWindowPosition(key, {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
                            rect.GetTop() + rect.GetHeight()});
}

void restoreWindowRect(const char* key, wxWindow* window, int flags) {
  wxRect screen = wxDisplay(0u).GetClientArea();
  std::optional<WindowPlace> place = storedWindowPosition(key, screen.GetWidth(), screen.GetHeight());
  if (!place) return;
  if (flags & kRestorePositionOnly) {
    window->Move(place->x, place->y);
  } else {
    window->SetSize(place->x, place->y, place->width, place->height);
  }
}

void restoreWindowPosition(const char* key, wxWindow* window) {
  restoreWindowRect(key, window, kRestorePositionOnly);
}
