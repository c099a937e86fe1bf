/*
 * Plays the source's side of an XDND drag, dropping a file at a point of another program's window
 * with no button pressed. dropFile checks that the target takes drops, makes a small window that
 * owns the XDND selection, and sends enter and position; an accepting status is followed by drop,
 * anything else by leave. The target fetches the file's address through the selection, so
 * awaitMessage answers such requests while it waits for the next message. The source window names
 * the drag in each message and must live until the exchange is over.
 */
#include "xdnd_drop.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The highest version spoken here; dropFile uses the lower of this and the target's, so a target
// with version 4 is spoken to in version 4.
constexpr long kXdndVersion = 5;

struct XdndAtoms {
  // False makes the server create the atoms it does not know yet, so they are there even if no
  // program has used XDND before.
  explicit XdndAtoms(Display* display)
      : aware(XInternAtom(display, "XdndAware", False)),
        selection(XInternAtom(display, "XdndSelection", False)),
        enter(XInternAtom(display, "XdndEnter", False)),
        position(XInternAtom(display, "XdndPosition", False)),
        status(XInternAtom(display, "XdndStatus", False)),
        leave(XInternAtom(display, "XdndLeave", False)),
        drop(XInternAtom(display, "XdndDrop", False)),
        finished(XInternAtom(display, "XdndFinished", False)),
        copy(XInternAtom(display, "XdndActionCopy", False)),
        uriList(XInternAtom(display, "text/uri-list", False)),
        targets(XInternAtom(display, "TARGETS", False)) {}
  Atom aware, selection, enter, position, status, leave, drop, finished, copy, uriList, targets;
};

// The XDND version the window takes drops with; 0 when it takes none.
long awareVersion(Display* display, Window window, Atom aware) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long version = 0;
  // Asks for one 32-bit item. Xlib hands format 32 data over as longs, even where a long has 64
  // bits, so the value is read as a long.
  if (XGetWindowProperty(display, window, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    version = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return version;
}

// A "file:" address of the path, its bytes outside the unreserved ones escaped.
std::string fileUri(const char* path) {
  std::string uri = "file://";
  for (const char* c = path; *c; ++c) {
    // Unsigned, so that bytes above 127 print as two digits: a UTF-8 "é" becomes %C3%A9. A
    // negative char would be widened to more digits than escaped holds.
    const unsigned char byte = static_cast<unsigned char>(*c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (plain) {
      uri += static_cast<char>(byte);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  // In text/uri-list each line ends with CR LF, a single one too.
  return uri + "\r\n";
}

// The server's time now, from a property change on our own window.
Time serverTime(Display* display, Window window) {
  // Even an empty value raises a PropertyNotify that carries the time. The window must already
  // have PropertyChangeMask selected, or the wait below never ends.
  XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, nullptr, 0);
  XEvent event;
  XWindowEvent(display, window, PropertyChangeMask, &event);
  return event.xproperty.time;
}

void sendMessage(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// The file offered when the target asks for the selection's contents.
void answerRequest(Display* display, const XSelectionRequestEvent& request, const XdndAtoms& atoms,
                   const std::string& uri) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // Older requestors may name no property; the ICCCM then has the target atom used in its place.
  reply.xselection.property = request.property ? request.property : request.target;
  if (request.target == atoms.uriList) {
    XChangeProperty(display, request.requestor, reply.xselection.property, atoms.uriList, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uri.data()), static_cast<int>(uri.size()));
  } else if (request.target == atoms.targets) {
    const Atom offered[] = {atoms.targets, atoms.uriList};
    XChangeProperty(display, request.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 2);
  } else {
    // A reply without a property tells the requestor that this type is not offered.
    reply.xselection.property = None;
  }
  // Sent after the property is written, because the requestor reads it as soon as this arrives.
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

// Waits for the client message `wanted` to our window, answering the
// selection's requests meanwhile; false after `seconds`.
bool awaitMessage(Display* display, Window source, Atom wanted, const XdndAtoms& atoms, const std::string& uri,
                  int seconds, XClientMessageEvent* out) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Queued events are taken before select, which would not notice what Xlib has already read.
    // Messages other than the wanted one are dropped.
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == SelectionRequest) answerRequest(display, event.xselectionrequest, atoms, uri);
      if (event.type == ClientMessage && event.xclient.window == source && event.xclient.message_type == wanted) {
        *out = event.xclient;
        return true;
      }
    }
    const int fd = ConnectionNumber(display);
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    // At most 100 ms at a time, so that the deadline is looked at even when nothing arrives.
    timeval wait{0, 100000};
    select(fd + 1, &ready, nullptr, nullptr, &wait);
  }
  return false;
}

}  // namespace

int dropFile(Display* display, Window target, int x, int y, const char* path) {
  const XdndAtoms atoms(display);
  // A window without XdndAware gives 0 and is refused below, like those with a version under 3.
  const long version = std::min(awareVersion(display, target, atoms.aware), kXdndVersion);
  if (version < 3) {
    std::fprintf(stderr, "folvo-xwindows: the window takes no drops\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  int rootX = 0, rootY = 0;
  Window child;
  // The position message carries root coordinates, while x and y are relative to the target.
  XTranslateCoordinates(display, target, root, x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  // Never mapped, so it does not show; it serves as the drag's identity and the selection's owner.
  const Window source = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display, source, PropertyChangeMask);
  const Time now = serverTime(display, source);
  XSetSelectionOwner(display, atoms.selection, source, now);
  const std::string uri = fileUri(path);
  const auto id = static_cast<long>(source);
  // The version goes in the top byte, 5 becoming 0x05000000. Bit 0 stays clear, which says that
  // the types offered all fit in the last three fields.
  sendMessage(display, target, atoms.enter, id, version << 24, static_cast<long>(atoms.uriList), 0, 0);
  // x goes in the upper 16 bits and y in the lower: 300, 200 is packed as 0x012C00C8. The mask
  // keeps a negative y from spilling into x.
  sendMessage(display, target, atoms.position, id, 0, (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF),
              static_cast<long>(now), static_cast<long>(atoms.copy));
  XClientMessageEvent answer{};
  int rc = 1;
  // Bit 0 of the status says whether the target would take the drop here. A refusal and five
  // seconds without an answer end alike, with a leave so that the target forgets the drag.
  if (!awaitMessage(display, source, atoms.status, atoms, uri, 5, &answer) || !(answer.data.l[1] & 1)) {
    sendMessage(display, target, atoms.leave, id, 0, 0, 0, 0);
    std::fprintf(stderr, "folvo-xwindows: the drop was refused\n");
  } else {
    sendMessage(display, target, atoms.drop, id, 0, static_cast<long>(now), 0, 0);
    // The target asks for the address during this wait at the latest, so the selection must still
    // be owned and answered after the drop is sent.
    if (awaitMessage(display, source, atoms.finished, atoms, uri, 10, &answer)) rc = 0;
    else std::fprintf(stderr, "folvo-xwindows: the drop was not finished\n");
  }
  // Destroying the window also gives up the selection, so this must come after the last wait.
  XDestroyWindow(display, source);
  XSync(display, False);
  return rc;
}
