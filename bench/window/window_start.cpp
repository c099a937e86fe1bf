// The program's start to its first page on the screen, on an X display:
// runs `PROGRAM FILE` and waits for the window whose title holds TITLE
// to show a painted view: in the middle row of the window, over its middle
// half, a pixel of the page's paper (white) or of the workspace around it
// (grey 128). Prints the milliseconds from the start and the CPU
// milliseconds the program's threads had run by then (steadier than the
// wall time on a shared machine), then ends the program. Used by
// bench/compare-window.sh.
// Usage: folvo_window_start PROGRAM FILE TITLE [SECONDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "x_window_find.h"

namespace {

using Clock = std::chrono::steady_clock;

bool paperOrWorkspace(unsigned long pixel) {
  const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return (r == 255 && g == 255 && b == 255) || (r == 128 && g == 128 && b == 128);
}

bool painted(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 4 || attributes.height < 4) return false;
  const int width = attributes.width / 2;
  XImage* row = XGetImage(display, window, attributes.width / 4, attributes.height / 2, width, 1, AllPlanes, ZPixmap);
  if (!row) return false;
  bool found = false;
  for (int x = 0; x < width && !found; ++x) found = paperOrWorkspace(XGetPixel(row, x, 0));
  XDestroyImage(row);
  return found;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// CPU milliseconds run so far by every thread of `process`: the first
// field of each thread's schedstat, in nanoseconds.
double cpuMilliseconds(pid_t process) {
  const std::string tasks = "/proc/" + std::to_string(process) + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (!folder) return 0;
  double nanoseconds = 0;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    double ran = 0;
    if (stat >> ran) nanoseconds += ran;
  }
  closedir(folder);
  return nanoseconds / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: folvo_window_start PROGRAM FILE TITLE [SECONDS]\n");
    return 2;
  }
  const double limit = argc > 4 ? std::atof(argv[4]) : 60;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "folvo_window_start: no display\n");
    return 2;
  }
  XSetErrorHandler(ignoreErrors);  // windows may go while they are read
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(argv[1], argv[1], argv[2], static_cast<char*>(nullptr));
    _exit(127);
  }
  int rc = 1;
  while (std::chrono::duration<double>(Clock::now() - start).count() < limit) {
    const Window window = findWindow(display, DefaultRootWindow(display), argv[3]);
    if (window != None && painted(display, window)) {
      const double cpu = cpuMilliseconds(child);
      std::printf("%.0f %.0f\n", std::chrono::duration<double, std::milli>(Clock::now() - start).count(), cpu);
      rc = 0;
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) break;
    usleep(2000);
  }
  if (rc != 0) std::fprintf(stderr, "folvo_window_start: no painted window '%s'\n", argv[3]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return rc;
}
