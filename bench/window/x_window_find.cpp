/*
 * Searches the window tree depth first and stops at the first match, testing a window's own title
 * before its descendants.
 */
#include "x_window_find.h"

#include <X11/Xutil.h>

#include <cstring>

Window findWindow(Display* display, Window parent, const char* title) {
  Window root = None, up = None, *kids = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &kids, &count)) return None;
  Window found = None;
  for (unsigned i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    // A window that is not viewable is skipped with its whole subtree, as nothing below it can be
    // viewable.
    if (!XGetWindowAttributes(display, kids[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(display, kids[i], &name) && name) {
      if (std::strstr(name, title)) found = kids[i];
      XFree(name);
    }
    if (found == None) found = findWindow(display, kids[i], title);
  }
  if (kids) XFree(kids);
  return found;
}
