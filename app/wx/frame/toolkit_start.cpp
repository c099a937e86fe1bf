#include "wx/frame/toolkit_start.h"

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

bool given(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The session bus's own socket, where a per-user bus puts it when the
// environment does not name it.
bool runtimeSessionBus() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (!folder || !*folder) return false;
  struct stat status;
  return stat((std::string(folder) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// A bus named in the environment, or the session bus's socket.
bool busNamedOrListening() {
  return given("AT_SPI_BUS_ADDRESS") || given("DBUS_SESSION_BUS_ADDRESS") || runtimeSessionBus();
}

// The accessibility bus's address on the display's root window, where its
// launcher puts it for programs without a session bus.
bool displayAnnouncesAccessibilityBus(Display* display) {
  if (!display) return false;
  bool found = false;
  if (const Atom name = XInternAtom(display, "AT_SPI_BUS", True); name != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, 0, False, AnyPropertyType, &type, &format,
                           &items, &left, &value) == Success)
      found = type != None;
    if (value) XFree(value);
  }
  return found;
}

}  // namespace

bool accessibilityBusReachable(Display* display) {
  return busNamedOrListening() || displayAnnouncesAccessibilityBus(display);
}

ToolkitStartEnvironment::ToolkitStartEnvironment() {
  SetUnlessGiven("GDK_GL", "disable");
  // A desktop's session bus answers without asking the display.
  if (std::getenv("NO_AT_BRIDGE") || busNamedOrListening()) return;
  // Kept open until the toolkit has its own connection: a display server
  // with no other client resets when the last one leaves, and refuses the
  // connections made meanwhile, the toolkit's among them.
  display_ = XOpenDisplay(nullptr);
  if (!displayAnnouncesAccessibilityBus(display_)) SetUnlessGiven("NO_AT_BRIDGE", "1");
}

ToolkitStartEnvironment::~ToolkitStartEnvironment() {
  for (const std::string& name : ours_) unsetenv(name.c_str());
  if (display_) XCloseDisplay(display_);
}

void ToolkitStartEnvironment::SetUnlessGiven(const char* name, const char* value) {
  if (std::getenv(name)) return;
  setenv(name, value, 1);
  ours_.emplace_back(name);
}
