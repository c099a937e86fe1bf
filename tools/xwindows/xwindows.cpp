// folvo-xwindows: finds and closes the program's windows on an X display, for
// the window tests and the run command under Xvfb (no window manager there).
// TEXT picks the windows whose title holds it, or the one whose id it is
// as `list` prints it ("0x...").
//   folvo-xwindows wait TEXT SECONDS   waits for a shown window whose title
//                                      holds TEXT; prints "<id> <title>"
//   folvo-xwindows none TEXT SECONDS   waits until no such window is shown
//   folvo-xwindows dialog SECONDS      waits for a shown dialog (a window
//                                      kept above another, as message
//                                      boxes are); prints "<id> <title>"
//   folvo-xwindows handled TEXT SECONDS  waits until the program has
//                                      handled what was sent to the first
//                                      such window (it answers a ping)
//   folvo-xwindows settle TEXT SECONDS the same, and then until the
//                                      window's pixels stay the same (its
//                                      painting done); a window gone has
//                                      nothing left to wait for
//   folvo-xwindows grab TEXT [WxH+X+Y] the pixels of the first such window
//                                      (of the screen for "root"), or of
//                                      that part of it, as RGB bytes row
//                                      by row on standard output
//   folvo-xwindows list                "<id> <title>" of every shown window
//   folvo-xwindows close TEXT          asks each such window to close, as
//                                      its close button does
//   folvo-xwindows place TEXT          "<x> <y> <width> <height>" of each
//                                      such window on the screen
//   folvo-xwindows popups              "<x> <y> <width> <height>" of each
//                                      shown pop-up (a window no window
//                                      manager places: open menus, tool
//                                      tips), the topmost last
//   folvo-xwindows key TEXT KEY...     gives the first such window the input
//                                      focus and types each KEY into it: an
//                                      X key name (Next, plus, 1, ...),
//                                      "ctrl+" before it holds Control,
//                                      "alt+" Alt, "shift+" Shift; "*N"
//                                      after it holds the key down until
//                                      the keyboard's repeat has pressed it
//                                      N times, then lets it go; a key the
//                                      keyboard lacks (EuroSign,
//                                      dead_acute, U2126) is put on a
//                                      spare key code while it is typed
//   folvo-xwindows keys KEY...         puts keys the keyboard lacks on spare
//                                      key codes for good (before a program
//                                      starts, it reads them with the map)
//   folvo-xwindows click TEXT X Y [KEY]  clicks the first button at (X, Y)
//                                      of the first such window
//   folvo-xwindows dblclick TEXT X Y   double-clicks there
//   folvo-xwindows rclick TEXT X Y     clicks the third (right) button there
//   folvo-xwindows drag TEXT X Y X2 Y2 [KEY]  presses the first button at
//                                      (X, Y), moves in steps to (X2, Y2),
//                                      releases
//   folvo-xwindows wheel TEXT X Y N [KEY]  turns the wheel at (X, Y) N
//                                      notches (up when N > 0, down when
//                                      below)
//   KEY, "shift" or "ctrl", is held down meanwhile.
//   folvo-xwindows move TEXT X Y       moves the first such window to (X, Y)
//                                      of the screen
//   folvo-xwindows point TEXT X Y      moves the pointer to (X, Y) of the
//                                      first such window
//   folvo-xwindows drop TEXT X Y FILE  drops FILE from outside at (X, Y) of
//                                      the first such window, as a file
//                                      manager does (XDND, text/uri-list)
// Each command that types, clicks or moves returns once the program has
// handled it (it answers a ping), however slow the machine, and no sooner
// than a moment after it.
// A TEXT that starts with "=" names the whole title ("=Folvo" is a message
// box of the program, not "doc.pdf - Folvo").
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settle.h"
#include "xdnd_drop.h"

namespace {

// A window can close between being listed and being asked about (a progress
// dialog ending, say): its calls then fail, and the walk goes on without it
// instead of Xlib's default handler ending the program.
// The longest a command waits for the program to handle what it did.
constexpr int kHandledMs = 60000;

int ignoreVanishedWindows(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadMatch || error->error_code == BadDrawable) return 0;
  std::fprintf(stderr, "folvo-xwindows: X error %d\n", error->error_code);
  std::exit(1);
}

struct Shown {
  Window id;
  std::string title;
};

std::string titleOf(Display* display, Window window) {
  XTextProperty property;
  if (!XGetWMName(display, window, &property) || !property.value) return {};
  std::string title(reinterpret_cast<char*>(property.value), property.nitems);
  XFree(property.value);
  return title;
}

void collect(Display* display, Window window, int depth, std::vector<Shown>* out) {
  XWindowAttributes attributes;
  if (depth > 0 && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
    std::string title = titleOf(display, window);
    if (!title.empty()) out->push_back({window, title});
  }
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (depth > 2 || !XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) collect(display, children[i], depth + 1, out);
  if (children) XFree(children);
}

// Whether `text` is the window's id as `list` prints it ("0x...").
bool matchesId(const Shown& shown, const char* text) {
  if (std::strncmp(text, "0x", 2) != 0) return false;
  unsigned long id = 0;
  const char* end = text + std::strlen(text);
  const auto [rest, error] = std::from_chars(text + 2, end, id, 16);
  return error == std::errc() && rest == end && id == shown.id;
}

// Whether `text` names the window: its title holds it, or with "=" before
// it is the whole title; or it is the window's id. Null names every window.
bool titleMatches(const Shown& shown, const char* text) {
  if (!text) return true;
  if (text[0] == '=') return shown.title == text + 1;
  return shown.title.find(text) != std::string::npos || matchesId(shown, text);
}

// The shown windows whose title matches `text` (all for null), or the one
// whose id it is.
std::vector<Shown> shownWindows(Display* display, const char* text) {
  std::vector<Shown> all, matching;
  collect(display, DefaultRootWindow(display), 0, &all);
  for (const Shown& shown : all) {
    if (titleMatches(shown, text)) matching.push_back(shown);
  }
  return matching;
}

void print(const std::vector<Shown>& windows) {
  for (const Shown& shown : windows) std::printf("0x%lx %s\n", shown.id, shown.title.c_str());
}

int waitFor(Display* display, const char* text, const char* seconds, bool present) {
  int limit = 0;
  std::from_chars(seconds, seconds + std::strlen(seconds), limit);
  for (int tenth = 0; tenth <= limit * 10; ++tenth) {
    std::vector<Shown> found = shownWindows(display, text);
    if (!found.empty() == present) {
      print(found);
      return 0;
    }
    usleep(100000);
  }
  std::fprintf(stderr, "folvo-xwindows: %s window '%s' after %s seconds\n", present ? "no" : "still a", text,
               seconds);
  return 1;
}

// The shown windows kept above another (WM_TRANSIENT_FOR): the program's
// dialogs and message boxes.
std::vector<Shown> shownDialogs(Display* display) {
  std::vector<Shown> dialogs;
  for (const Shown& shown : shownWindows(display, nullptr)) {
    Window over = None;
    if (XGetTransientForHint(display, shown.id, &over) && over != None) dialogs.push_back(shown);
  }
  return dialogs;
}

int waitForDialog(Display* display, const char* seconds) {
  int limit = 0;
  std::from_chars(seconds, seconds + std::strlen(seconds), limit);
  for (int tenth = 0; tenth <= limit * 10; ++tenth) {
    std::vector<Shown> found = shownDialogs(display);
    if (!found.empty()) {
      print(found);
      return 0;
    }
    if (tenth < limit * 10) usleep(100000);
  }
  return 1;
}

int closeWindows(Display* display, const char* text) {
  std::vector<Shown> found = shownWindows(display, text);
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  for (const Shown& shown : found) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = shown.id;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, shown.id, False, NoEventMask, &event);
  }
  XFlush(display);
  return found.empty() ? 1 : 0;
}

int printPlaces(Display* display, const char* text) {
  std::vector<Shown> found = shownWindows(display, text);
  for (const Shown& shown : found) {
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(display, shown.id, &attributes)) continue;
    XTranslateCoordinates(display, shown.id, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
  }
  return found.empty() ? 1 : 0;
}

// The shown windows that place themselves (override-redirect): menus
// while they are open, tool tips. The root's children come bottom first.
int printPopups(Display* display) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 1;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable || !attributes.override_redirect) continue;
    std::printf("%d %d %d %d\n", attributes.x, attributes.y, attributes.width, attributes.height);
  }
  if (children) XFree(children);
  return 0;
}

// The keyboard's repeat slowed while a key is held for several presses
// (the first repeat after 300 ms, then every 600 ms, so that the count does
// not hang on the timing), and put back afterwards.
class SlowRepeat {
 public:
  static constexpr unsigned kDelay = 300, kInterval = 600;
  explicit SlowRepeat(Display* display) : display_(display) {
    known_ = XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay_, &interval_);
    XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, kDelay, kInterval);
    XSync(display_, False);
  }
  ~SlowRepeat() {
    if (known_) XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delay_, interval_);
    XSync(display_, False);
  }
  SlowRepeat(const SlowRepeat&) = delete;
  SlowRepeat& operator=(const SlowRepeat&) = delete;
  // How long a key stays down to be pressed `presses` times: halfway
  // between the last repeat wanted and the next.
  static unsigned HoldMs(int presses) { return kDelay + kInterval * (presses - 2) + kInterval / 2; }

 private:
  Display* display_;
  bool known_ = false;
  unsigned delay_ = 0, interval_ = 0;
};

// The keys the keyboard's map lacks (a Euro sign, a dead accent, "U2126"
// for a Unicode character) put on spare key codes, codes without symbols,
// for the time a `key` command types, as xdotool does; the map is put back
// after. The program reads a changed map some time after the change (the
// notice of it is queued like any event): the keys wait for that once, and
// the last one is given the same time before the map goes back.
class SpareKeys {
 public:
  static constexpr unsigned kSettleMs = 700;
  explicit SpareKeys(Display* display) : display_(display) {}
  ~SpareKeys() {
    if (codes_.empty()) return;
    usleep(kSettleMs * 1000);
    KeySym none = NoSymbol;
    for (const auto& [symbol, code] : codes_) XChangeKeyboardMapping(display_, code, 1, &none, 1);
    XSync(display_, False);
  }
  SpareKeys(const SpareKeys&) = delete;
  SpareKeys& operator=(const SpareKeys&) = delete;

  // Puts `symbol` on a spare code unless the map has it; false when no
  // code is spare.
  bool Add(KeySym symbol) {
    if (XKeysymToKeycode(display_, symbol) != 0) return true;
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(display_, &low, &high);
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (!map) return false;
    KeyCode spare = 0;
    for (int code = high; code >= low && !spare; --code) {
      bool empty = true;
      for (int k = 0; k < perCode && empty; ++k) empty = map[(code - low) * perCode + k] == NoSymbol;
      if (empty) spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (!spare) return false;
    KeySym symbols[2] = {symbol, symbol};
    XChangeKeyboardMapping(display_, spare, 2, symbols, 1);
    XSync(display_, False);
    codes_.emplace_back(symbol, spare);
    return true;
  }
  // After the last Add: the program is given time to read the new map.
  void Settle() const {
    if (!codes_.empty()) usleep(kSettleMs * 1000);
  }
  // The keys stay on the map when this goes.
  void Keep() { codes_.clear(); }

 private:
  Display* display_;
  std::vector<std::pair<KeySym, KeyCode>> codes_;
};

// The key name of a `key` argument: its modifiers ("ctrl+", "alt+",
// "shift+") and a repeat count ("*N") left out.
std::string keyNameOf(std::string key) {
  for (bool found = true; found;) {
    found = false;
    for (const char* prefix : {"ctrl+", "alt+", "shift+"}) {
      if (key.rfind(prefix, 0) != 0) continue;
      key.erase(0, std::strlen(prefix));
      found = true;
    }
  }
  const std::size_t star = key.rfind('*');
  if (star != std::string::npos && star > 0) key.erase(star);
  return key;
}

// The time the program is given to handle a key before the next, and the
// shorter time between the keys that step through an open menu, which
// takes its keys in order as they come.
constexpr unsigned kKeyPauseMs = 300, kMenuStepMs = 50;

// One key pressed and released on the keyboard (XTest), into the window
// that has the input focus, then `pauseMs` given to the program; "ctrl+",
// "alt+" and "shift+" before its name hold those keys down while it is
// pressed.
bool typeKey(Display* display, const std::string& key, unsigned pauseMs) {
  constexpr struct {
    const char* prefix;
    KeySym symbol;
  } kModifiers[] = {{"ctrl+", XK_Control_L}, {"alt+", XK_Alt_L}, {"shift+", XK_Shift_L}};
  std::vector<KeyCode> held;
  std::string name = key;
  for (bool found = true; found;) {
    found = false;
    for (const auto& modifier : kModifiers) {
      if (name.rfind(modifier.prefix, 0) != 0) continue;
      held.push_back(XKeysymToKeycode(display, modifier.symbol));
      name.erase(0, std::strlen(modifier.prefix));
      found = true;
    }
  }
  int presses = 1;
  const std::size_t star = name.rfind('*');
  if (star != std::string::npos && star > 0) {
    const char* digits = name.c_str() + star + 1;
    const auto parsed = std::from_chars(digits, digits + std::strlen(digits), presses);
    if (parsed.ec != std::errc() || *parsed.ptr || presses < 1 || presses > 99) return false;
    name.erase(star);
  }
  const KeySym symbol = XStringToKeysym(name.c_str());
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  if (!code) return false;
  std::optional<SlowRepeat> repeat;
  if (presses > 1) repeat.emplace(display);
  for (KeyCode modifier : held) XTestFakeKeyEvent(display, modifier, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XSync(display, False);
  if (presses > 1) usleep(SlowRepeat::HoldMs(presses) * 1000);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  for (KeyCode modifier : held) XTestFakeKeyEvent(display, modifier, False, CurrentTime);
  XSync(display, False);
  usleep(pauseMs * 1000);
  return true;
}

// The keys typed into the window showing `text`, `gapMs` apart, the last
// as long before the program is asked whether it has handled them.
int typeKeys(Display* display, const char* text, char** keys, int count, unsigned gapMs) {
  std::vector<Shown> found = shownWindows(display, text);
  if (found.empty()) return 1;
  XSetInputFocus(display, found.front().id, RevertToParent, CurrentTime);
  XSync(display, False);
  SpareKeys spare(display);
  for (int i = 0; i < count; ++i) {
    const KeySym symbol = XStringToKeysym(keyNameOf(keys[i]).c_str());
    if (symbol != NoSymbol && !spare.Add(symbol)) {
      std::fprintf(stderr, "folvo-xwindows: no spare key for '%s'\n", keys[i]);
      return 2;
    }
  }
  spare.Settle();
  for (int i = 0; i < count; ++i) {
    if (!typeKey(display, keys[i], gapMs)) {
      std::fprintf(stderr, "folvo-xwindows: no key named '%s'\n", keys[i]);
      return 2;
    }
  }
  answersPing(display, found.front().id, kHandledMs);
  return 0;
}

// The pointer to (x, y) of a window's top left corner, on the screen.
void movePointer(Display* display, Window window, int x, int y) {
  int left = 0, top = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
  XSync(display, False);
}

// "shift" or "ctrl" held down while it lives; null holds nothing.
class HeldModifier {
 public:
  HeldModifier(Display* display, const char* name) : display_(display) {
    if (!name) return;
    code_ = XKeysymToKeycode(display, std::string(name) == "shift" ? XK_Shift_L : XK_Control_L);
    XTestFakeKeyEvent(display_, code_, True, CurrentTime);
    XSync(display_, False);
  }
  ~HeldModifier() {
    if (!code_) return;
    XTestFakeKeyEvent(display_, code_, False, CurrentTime);
    XSync(display_, False);
  }
  HeldModifier(const HeldModifier&) = delete;
  HeldModifier& operator=(const HeldModifier&) = delete;

 private:
  Display* display_;
  KeyCode code_ = 0;
};

bool isModifier(const char* name) { return std::string(name) == "shift" || std::string(name) == "ctrl"; }

void setButton(Display* display, bool down, unsigned int button = 1) {
  XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
  XSync(display, False);
}

// `clicks` clicks of `button` at (x, y) of the first window showing `text`
// (from its top left corner), `modifier` held.
int clickAt(Display* display, const char* text, const char* x, const char* y, int clicks, const char* modifier,
            unsigned int button = 1) {
  std::vector<Shown> found = shownWindows(display, text);
  if (found.empty()) return 1;
  movePointer(display, found.front().id, std::atoi(x), std::atoi(y));
  usleep(200000);
  HeldModifier held(display, modifier);
  for (int i = 0; i < clicks; ++i) {
    setButton(display, true, button);
    usleep(50000);
    setButton(display, false, button);
    usleep(50000);
  }
  usleep(300000);  // the program handles the click before what follows
  answersPing(display, found.front().id, kHandledMs);
  return 0;
}

// A drag with the first button from (x, y) to (x2, y2) in ten steps,
// `modifier` held.
int dragFrom(Display* display, const char* text, char** points, const char* modifier, double holdSeconds = 0) {
  std::vector<Shown> found = shownWindows(display, text);
  if (found.empty()) return 1;
  const int x = std::atoi(points[0]), y = std::atoi(points[1]);
  const int x2 = std::atoi(points[2]), y2 = std::atoi(points[3]);
  movePointer(display, found.front().id, x, y);
  usleep(200000);
  HeldModifier held(display, modifier);
  setButton(display, true);
  usleep(100000);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    movePointer(display, found.front().id, x + (x2 - x) * i / kSteps, y + (y2 - y) * i / kSteps);
    usleep(50000);
  }
  // A drag held at its end: what the window shows meanwhile can be looked at.
  for (double left = holdSeconds; left > 0; left -= 0.1) usleep(100000);
  setButton(display, false);
  usleep(300000);
  answersPing(display, found.front().id, kHandledMs);
  return 0;
}

// `notches` turns of the wheel (buttons 4 up, 5 down) at (x, y) of the
// first window showing `text`, `modifier` held.
int turnWheel(Display* display, const char* text, char** args, const char* modifier) {
  std::vector<Shown> found = shownWindows(display, text);
  if (found.empty()) return 1;
  movePointer(display, found.front().id, std::atoi(args[0]), std::atoi(args[1]));
  usleep(200000);
  const int notches = std::atoi(args[2]);
  const unsigned int button = notches > 0 ? 4 : 5;
  HeldModifier held(display, modifier);
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    usleep(100000);
  }
  usleep(300000);  // the program handles the turns before what follows
  answersPing(display, found.front().id, kHandledMs);
  return 0;
}

int pointAt(Display* display, const char* text, const char* x, const char* y) {
  std::vector<Shown> found = shownWindows(display, text);
  if (found.empty()) return 1;
  movePointer(display, found.front().id, std::atoi(x), std::atoi(y));
  usleep(300000);
  answersPing(display, found.front().id, kHandledMs);
  return 0;
}

int moveWindow(Display* display, const char* text, const char* x, const char* y) {
  std::vector<Shown> found = shownWindows(display, text);
  if (found.empty()) return 1;
  XMoveWindow(display, found.front().id, std::atoi(x), std::atoi(y));
  XSync(display, False);
  usleep(300000);
  answersPing(display, found.front().id, kHandledMs);
  return 0;
}

// The keys named put on spare key codes for good: a program started
// afterwards reads them with the keyboard's map.
int keepKeys(Display* display, char** names, int count) {
  SpareKeys spare(display);
  for (int i = 0; i < count; ++i) {
    const KeySym symbol = XStringToKeysym(names[i]);
    if (symbol == NoSymbol || !spare.Add(symbol)) {
      std::fprintf(stderr, "folvo-xwindows: no key '%s' can be added\n", names[i]);
      return 2;
    }
  }
  spare.Keep();
  return 0;
}

// Waits until the first window showing `text` has handled what was sent to
// it (answersPing), and with `painted` until it has settled (settleWindow).
int settle(Display* display, const char* text, const char* seconds, bool painted) {
  std::vector<Shown> found = shownWindows(display, text);
  if (found.empty()) return 0;
  const int limitMs = std::atoi(seconds) * 1000;
  if (painted ? settleWindow(display, found.front().id, limitMs) : answersPing(display, found.front().id, limitMs))
    return 0;
  std::fprintf(stderr, "folvo-xwindows: window '%s' still busy after %s seconds\n", text, seconds);
  return 1;
}

// Writes the pixels of the first window showing `text` ("root": the
// screen), or of the part `geometry` ("WxH+X+Y") of it, to standard output.
int grabPixels(Display* display, const char* text, const char* geometry) {
  Window window = DefaultRootWindow(display);
  if (std::string(text) != "root") {
    std::vector<Shown> found = shownWindows(display, text);
    if (found.empty()) return 1;
    window = found.front().id;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  int x = 0, y = 0, width = attributes.width, height = attributes.height;
  if (geometry && std::sscanf(geometry, "%dx%d+%d+%d", &width, &height, &x, &y) != 4) return 2;
  const std::vector<unsigned char> rgb = rgbPixels(display, window, x, y, width, height);
  if (rgb.empty()) return 1;
  return std::fwrite(rgb.data(), 1, rgb.size(), stdout) == rgb.size() ? 0 : 1;
}

int usage() {
  std::fprintf(stderr, "usage: folvo-xwindows wait|none|handled|settle TEXT SECONDS | dialog SECONDS | grab TEXT [WxH+X+Y] | list | close TEXT | "
               "place TEXT | popups | key|steps TEXT KEY... | keys KEY... | click TEXT X Y [KEY] | dblclick TEXT X Y | "
               "drag TEXT X Y X2 Y2 [KEY] | hold TEXT X Y X2 Y2 SECONDS | wheel TEXT X Y N [KEY] | move|point TEXT X Y | drop TEXT X Y FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "folvo-xwindows: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignoreVanishedWindows);
  std::string command = argv[1];
  int rc = 2;
  if (command == "list" && argc == 2) {
    print(shownWindows(display, nullptr));
    rc = 0;
  } else if ((command == "wait" || command == "none") && argc == 4) {
    rc = waitFor(display, argv[2], argv[3], command == "wait");
  } else if ((command == "settle" || command == "handled") && argc == 4) {
    rc = settle(display, argv[2], argv[3], command == "settle");
  } else if (command == "dialog" && argc == 3) {
    rc = waitForDialog(display, argv[2]);
  } else if (command == "grab" && (argc == 3 || argc == 4)) {
    rc = grabPixels(display, argv[2], argc == 4 ? argv[3] : nullptr);
  } else if (command == "popups" && argc == 2) {
    rc = printPopups(display);
  } else if (command == "place" && argc == 3) {
    rc = printPlaces(display, argv[2]);
  } else if (command == "key" && argc >= 4) {
    rc = typeKeys(display, argv[2], argv + 3, argc - 3, kKeyPauseMs);
  } else if (command == "steps" && argc >= 4) {
    rc = typeKeys(display, argv[2], argv + 3, argc - 3, kMenuStepMs);
  } else if (command == "keys" && argc >= 3) {
    rc = keepKeys(display, argv + 2, argc - 2);
  } else if (command == "click" && (argc == 5 || (argc == 6 && isModifier(argv[5])))) {
    rc = clickAt(display, argv[2], argv[3], argv[4], 1, argc == 6 ? argv[5] : nullptr);
  } else if (command == "dblclick" && argc == 5) {
    rc = clickAt(display, argv[2], argv[3], argv[4], 2, nullptr);
  } else if (command == "rclick" && argc == 5) {
    rc = clickAt(display, argv[2], argv[3], argv[4], 1, nullptr, 3);
  } else if (command == "drag" && (argc == 7 || (argc == 8 && isModifier(argv[7])))) {
    rc = dragFrom(display, argv[2], argv + 3, argc == 8 ? argv[7] : nullptr);
  } else if (command == "hold" && argc == 8) {
    rc = dragFrom(display, argv[2], argv + 3, nullptr, std::atof(argv[7]));
  } else if (command == "wheel" && (argc == 6 || (argc == 7 && isModifier(argv[6])))) {
    rc = turnWheel(display, argv[2], argv + 3, argc == 7 ? argv[6] : nullptr);
  } else if (command == "point" && argc == 5) {
    rc = pointAt(display, argv[2], argv[3], argv[4]);
  } else if (command == "move" && argc == 5) {
    rc = moveWindow(display, argv[2], argv[3], argv[4]);
  } else if (command == "drop" && argc == 6) {
    std::vector<Shown> found = shownWindows(display, argv[2]);
    rc = found.empty() ? 1 : dropFile(display, found.front().id, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  } else if (command == "close" && argc == 3) {
    rc = closeWindows(display, argv[2]);
  } else {
    rc = usage();
  }
  XCloseDisplay(display);
  return rc;
}
