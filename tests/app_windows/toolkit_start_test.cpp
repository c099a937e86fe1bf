// What GTK is told for its start: the accessibility bridge is left out only
// where no assistive technology could reach the program (no bus named in
// the environment, no session bus socket, none announced on the display),
// and every variable set for the start is gone after it, a user's own
// value untouched.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "wx/frame/toolkit_start.h"

namespace {

namespace fs = std::filesystem;

// Sets or removes one variable for a test, restoring what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// No bus named, and a runtime folder without a bus socket.
class ToolkitStartWithoutBus : public ::testing::Test {
 protected:
  ToolkitStartWithoutBus() { fs::create_directories(runtime); }
  ~ToolkitStartWithoutBus() override {
    fs::remove_all(runtime);
    if (display) XCloseDisplay(display);
  }

  const fs::path runtime = fs::temp_directory_path() / ("folvo-runtime-" + std::to_string(getpid()));
  ScopedVariable noA11yAddress{"AT_SPI_BUS_ADDRESS", nullptr};
  ScopedVariable noSessionBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  ScopedVariable runtimeFolder{"XDG_RUNTIME_DIR", runtime.c_str()};
  ScopedVariable noBridgeUnset{"NO_AT_BRIDGE", nullptr};
  ScopedVariable glUnset{"GDK_GL", nullptr};
  // Open throughout, so that the display server does not reset between
  // the connections of a test.
  Display* display = XOpenDisplay(nullptr);
};

// A socket bound at `path`, gone again when the block ends.
class ListeningSocket {
 public:
  explicit ListeningSocket(const fs::path& path) : path_(path), fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~ListeningSocket() {
    if (fd_ >= 0) close(fd_);
    if (bound_) fs::remove(path_);
  }
  bool bound() const { return bound_; }

 private:
  fs::path path_;
  int fd_;
  bool bound_ = false;
};

// The accessibility bus's address on the display's root window, as its
// launcher puts it, while the test runs.
class AnnouncedBus {
 public:
  AnnouncedBus() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    name_ = XInternAtom(display_, "AT_SPI_BUS", False);
    const char address[] = "unix:path=/nowhere";
    XChangeProperty(display_, DefaultRootWindow(display_), name_, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(address), sizeof address - 1);
    XSync(display_, False);
  }
  ~AnnouncedBus() {
    if (!display_) return;
    XDeleteProperty(display_, DefaultRootWindow(display_), name_);
    XCloseDisplay(display_);
  }
  bool shown() const { return display_ != nullptr; }

 private:
  Display* display_;
  Atom name_ = None;
};

TEST_F(ToolkitStartWithoutBus, WithoutAnyBusTheBridgeIsLeftOutForTheStartOnly) {
  EXPECT_FALSE(accessibilityBusReachable(display));
  {
    const ToolkitStartEnvironment environment;
    ASSERT_NE(std::getenv("NO_AT_BRIDGE"), nullptr);
    EXPECT_STREQ(std::getenv("NO_AT_BRIDGE"), "1");
    EXPECT_STREQ(std::getenv("GDK_GL"), "disable");
  }
  EXPECT_EQ(std::getenv("NO_AT_BRIDGE"), nullptr);
  EXPECT_EQ(std::getenv("GDK_GL"), nullptr);
}

TEST_F(ToolkitStartWithoutBus, AnyWayToTheBusKeepsTheBridge) {
  {
    const ScopedVariable named("AT_SPI_BUS_ADDRESS", "unix:path=/nowhere");
    EXPECT_TRUE(accessibilityBusReachable(display)) << "accessibility bus named";
  }
  {
    const ScopedVariable named("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere");
    EXPECT_TRUE(accessibilityBusReachable(display)) << "session bus named";
  }
  {
    std::ofstream(runtime / "bus") << "not a socket";
    EXPECT_FALSE(accessibilityBusReachable(display)) << "a file where the socket would be";
    fs::remove(runtime / "bus");
    const ListeningSocket bus(runtime / "bus");
    ASSERT_TRUE(bus.bound());
    EXPECT_TRUE(accessibilityBusReachable(display)) << "session bus socket";
  }
  {
    const AnnouncedBus announced;
    ASSERT_TRUE(announced.shown());
    EXPECT_TRUE(accessibilityBusReachable(display)) << "announced on the display";
    const ToolkitStartEnvironment environment;
    EXPECT_EQ(std::getenv("NO_AT_BRIDGE"), nullptr);
  }
  EXPECT_FALSE(accessibilityBusReachable(display)) << "the announcement gone";
}

TEST_F(ToolkitStartWithoutBus, AUsersOwnValuesStand) {
  const ScopedVariable bridge("NO_AT_BRIDGE", "0");
  const ScopedVariable gl("GDK_GL", "always");
  {
    const ToolkitStartEnvironment environment;
    EXPECT_STREQ(std::getenv("NO_AT_BRIDGE"), "0");
    EXPECT_STREQ(std::getenv("GDK_GL"), "always");
  }
  EXPECT_STREQ(std::getenv("NO_AT_BRIDGE"), "0");
  EXPECT_STREQ(std::getenv("GDK_GL"), "always");
}

}  // namespace
