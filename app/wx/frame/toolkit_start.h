#pragma once
// What GTK is told through the environment for its own start, and only for
// it: a value of the user's own stands, and ours are gone again before any
// program the user opens from the window inherits them.
//  - GDK_GL "disable": the program draws no GL, and loading the GL driver
//    was the largest part of its start;
//  - NO_AT_BRIDGE "1" when no assistive technology could reach the program:
//    no accessibility bus named in the environment or announced on the
//    display, and no session bus to ask for one. GTK's accessibility bridge
//    would then start D-Bus's autolaunch, which forks the program to look
//    for a bus launcher, only to find none.
#include <string>
#include <vector>

typedef struct _XDisplay Display;

class ToolkitStartEnvironment {
 public:
  ToolkitStartEnvironment();
  ~ToolkitStartEnvironment();
  ToolkitStartEnvironment(const ToolkitStartEnvironment&) = delete;
  ToolkitStartEnvironment& operator=(const ToolkitStartEnvironment&) = delete;

 private:
  void SetUnlessGiven(const char* name, const char* value);
  std::vector<std::string> ours_;
  Display* display_ = nullptr;  // asked for an announced bus; closed after the toolkit's start
};

// Whether an assistive technology could reach the program through GTK's
// accessibility bridge (see above); `display`, when not null, is asked for
// an announced bus.
bool accessibilityBusReachable(Display* display);
