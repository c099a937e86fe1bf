/*
 * Waits until another program's X window has caught up with its events and stopped changing.
 * settleWindow alternates a ping through answersPing with a reading of the pixels, and is done
 * when two readings in a row are equal. Both work against a steady-clock deadline, and each ping
 * gets only the time settleWindow has left. An empty reading from rgbPixels ends the wait as if
 * the window were gone. answersPing takes events off the connection and drops those that are not
 * its answer, so callers must not expect events queued there to survive it.
 */
#include "settle.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the window's pixels must stay the same to count as painted.
constexpr int kSteadyMs = 150;

// Zero or negative once the deadline has passed; part of a millisecond is cut off, so the last
// fraction already counts as none left.
int msLeft(Clock::time_point deadline) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

bool exists(Display* display, Window window) {
  XWindowAttributes attributes;
  // For a destroyed window the call returns 0 only if the program has set an X error handler that
  // returns; Xlib's default handler ends the program.
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The window's pixels as the screen shows them; empty when they cannot be
// read (the window gone or unmapped).
std::vector<unsigned char> pixelsOf(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return {};
  return rgbPixels(display, window, 0, 0, attributes.width, attributes.height);
}

// Whether the window's program takes part in the ping (lists it among its
// protocols); one that does not is never waited for.
bool takesPing(Display* display, Window window, Atom ping) {
  Atom* protocols = nullptr;
  int count = 0;
  if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == ping;
  XFree(protocols);
  return found;
}

// The answer is the ping sent back with its window field changed to the root, so the window asked
// about is looked for in data.l[2] and not in that field.
bool isAnswer(const XEvent& event, Atom protocols, Atom ping, long token, Window window) {
  return event.type == ClientMessage && event.xclient.message_type == protocols &&
         static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == token &&
         static_cast<Window>(event.xclient.data.l[2]) == window;
}

}  // namespace

std::vector<unsigned char> rgbPixels(Display* display, Window window, int x, int y, int width, int height) {
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return {};
  // Only a true-colour screen gives each channel its bits in the pixel.
  if (!image->red_mask || !image->green_mask || !image->blue_mask) {
    XDestroyImage(image);
    return {};
  }
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      // The mask's trailing zeros are the shift: with a red mask of 0xFF0000, pixel 0x336699 gives
      // 0x330000 >> 16, which is 0x33. A zero mask would have no defined count, hence the test
      // above.
      rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask)));
      rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask)));
      rgb.push_back(static_cast<unsigned char>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask)));
    }
  }
  XDestroyImage(image);
  return rgb;
}

bool answersPing(Display* display, Window window, int limitMs) {
  static long token = 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  // The answer goes to the root window, to those listening for its
  // children's changes.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  if (!takesPing(display, window, ping)) return true;
  // Process id above, counter below: process 5 asks first with 5 * 65536 + 1 = 327681. A late
  // answer to an earlier ping, or one meant for another process, does not match.
  const long asked = ++token + (static_cast<long>(getpid()) << 16);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = asked;
  event.xclient.data.l[2] = static_cast<long>(window);
  // With an empty event mask the server sends the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  for (int checks = 0;; ++checks) {
    // Emptied before poll, which sees only the socket and not events Xlib has already read into
    // its queue.
    while (XPending(display)) {
      XEvent answer;
      XNextEvent(display, &answer);
      if (isAnswer(answer, protocols, ping, asked, window)) return true;
    }
    // Asking costs a round trip to the server, so it is done on the first turn and then every
    // tenth, about every 200 ms on a quiet connection.
    if (checks % 10 == 0 && !exists(display, window)) return true;
    const int left = msLeft(deadline);
    if (left <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, left < 20 ? left : 20);
  }
}

bool settleWindow(Display* display, Window window, int limitMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  std::vector<unsigned char> last;
  while (msLeft(deadline) > 0) {
    if (!answersPing(display, window, msLeft(deadline))) return false;
    std::vector<unsigned char> pixels = pixelsOf(display, window);
    if (pixels.empty()) return true;
    // The first reading cannot match, since last is still empty, so at least two readings 150 ms
    // apart are needed. With a limit of 100 ms a window that stays readable gives false.
    if (pixels == last) return true;
    last = std::move(pixels);
    usleep(kSteadyMs * 1000);
  }
  return false;
}
