#pragma once
// The pointer of a window's mouse message as a point of the view's client
// area, for the view's handlers.
#include <wx/event.h>

#include "view/page_view_model.h"

inline ViewPoint clientPointOf(const wxMouseEvent& event) {
  return {static_cast<float>(event.GetX()), static_cast<float>(event.GetY())};
}
