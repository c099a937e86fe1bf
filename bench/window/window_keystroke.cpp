// A keystroke's time to the screen, on an X display: gives the window
// whose title holds TITLE the input focus and types each KEY (an X key
// name) into it as the keyboard does (XTest), then watches the rectangle
// X Y W H of the window (where the typed text shows: the caret's line)
// until its pixels change. Prints the median and the worst milliseconds
// from a key going down to its change on the screen, over the keys, and
// the number of keys that changed nothing within SECONDS (5 unless given).
// Each key waits for the screen to settle after the one before. Used by
// bench/compare-window.sh.
// Usage: folvo_window_keystroke TITLE X Y W H [--seconds S] KEY...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x_window_find.h"

namespace {

using Clock = std::chrono::steady_clock;

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

struct Area {
  int x, y, width, height;
};

// The area's pixels, row by row; empty when the window cannot be read.
std::vector<unsigned long> pixelsOf(Display* display, Window window, const Area& area) {
  XImage* image = XGetImage(display, window, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<unsigned long> pixels;
  pixels.reserve(std::size_t(area.width) * std::size_t(area.height));
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

// Waits until the area shows the same pixels for `quietMs`, at most
// `limitMs`; the pixels then shown.
std::vector<unsigned long> settled(Display* display, Window window, const Area& area, int quietMs, int limitMs) {
  std::vector<unsigned long> last = pixelsOf(display, window, area);
  Clock::time_point same = Clock::now();
  const Clock::time_point end = same + std::chrono::milliseconds(limitMs);
  while (Clock::now() < end && Clock::now() - same < std::chrono::milliseconds(quietMs)) {
    usleep(5000);
    std::vector<unsigned long> now = pixelsOf(display, window, area);
    if (now != last) {
      last = std::move(now);
      same = Clock::now();
    }
  }
  return last;
}

// One key pressed and released; the milliseconds until the area differs
// from `before`, or a negative number when it did not within `limitMs`.
double keyToScreen(Display* display, Window window, const Area& area, KeyCode code,
                   const std::vector<unsigned long>& before, int limitMs) {
  const Clock::time_point start = Clock::now();
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
  const Clock::time_point end = start + std::chrono::milliseconds(limitMs);
  while (Clock::now() < end) {
    if (pixelsOf(display, window, area) != before)
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    usleep(500);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: folvo_window_keystroke TITLE X Y W H [--seconds S] KEY...\n");
    return 2;
  }
  const Area area = {std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  int first = 6;
  double seconds = 5;
  if (std::strcmp(argv[first], "--seconds") == 0 && argc > first + 2) {
    seconds = std::atof(argv[first + 1]);
    first += 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "folvo_window_keystroke: no display\n");
    return 2;
  }
  XSetErrorHandler(ignoreErrors);
  const Window window = findWindow(display, DefaultRootWindow(display), argv[1]);
  if (window == None || area.width <= 0 || area.height <= 0) {
    std::fprintf(stderr, "folvo_window_keystroke: no window '%s' or no area\n", argv[1]);
    XCloseDisplay(display);
    return 2;
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  const int limitMs = static_cast<int>(seconds * 1000);
  std::vector<double> times;
  int unchanged = 0;
  for (int i = first; i < argc; ++i) {
    const KeySym symbol = XStringToKeysym(argv[i]);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (!code) {
      std::fprintf(stderr, "folvo_window_keystroke: no key named '%s'\n", argv[i]);
      XCloseDisplay(display);
      return 2;
    }
    const std::vector<unsigned long> before = settled(display, window, area, 150, limitMs);
    const double ms = keyToScreen(display, window, area, code, before, limitMs);
    if (ms < 0) ++unchanged;
    else times.push_back(ms);
  }
  XCloseDisplay(display);
  if (times.empty()) {
    std::fprintf(stderr, "folvo_window_keystroke: no key changed the area\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("%.1f %.1f %d\n", times[times.size() / 2], times.back(), unchanged);
  return 0;
}
