/*
 * Feeds argument lists to parseCommandLine and compares the AppCommandLineInfo it fills. A helper
 * puts a program name in front and hands over count and pointers as main receives them, so a test
 * lists just the arguments it is about. The action text found there goes on to classifyAction, and
 * actionShowsWindow then tells whether that action brings up a window.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app_action.h"

namespace {

AppCommandLineInfo parsed(std::vector<const char*> args) {
  // Element 0 stands for the program and is not parsed as an argument. The vector is a by-value
  // copy, so the caller's case table stays unchanged.
  args.insert(args.begin(), "folvo");
  AppCommandLineInfo info;
  parseCommandLine(&info, static_cast<int>(args.size()), args.data());
  return info;
}

TEST(CommandLine, OptionsTable) {
  struct Case {
    std::vector<const char*> args;
    // These four are given in 65536ths: 32768 becomes 0.5 and -65536 becomes -1.0.
    float left, right, top, bottom;
    // Digits are read up to the first other character, so 12abc gives 12, while abc and the too
    // large 99999999999 give 0.
    int page, linkId, nofPages;
  };
  const Case cases[] = {
      {{"/left=65536"}, 1.0f, 0, 0, 0, 0, 0, 0},
      {{"/left="}, 0, 0, 0, 0, 0, 0, 0},
      {{"-RIGHT=131072", "/Top=32768"}, 0, 2.0f, 0.5f, 0, 0, 0, 0},
      {{"/bottom=-65536"}, 0, 0, 0, -1.0f, 0, 0, 0},
      {{"/page=3", "/LinkId=7", "/nofpages=12"}, 0, 0, 0, 0, 3, 7, 12},
      {{"/page=12abc"}, 0, 0, 0, 0, 12, 0, 0},
      {{"/page=abc"}, 0, 0, 0, 0, 0, 0, 0},
      {{"/page=99999999999"}, 0, 0, 0, 0, 0, 0, 0},
      {{"/pager=5"}, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    AppCommandLineInfo info = parsed(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(info.left, c.left);
    EXPECT_EQ(info.right, c.right);
    EXPECT_EQ(info.top, c.top);
    EXPECT_EQ(info.bottom, c.bottom);
    EXPECT_EQ(info.page, c.page);
    EXPECT_EQ(info.linkId, c.linkId);
    EXPECT_EQ(info.nofPages, c.nofPages);
    EXPECT_EQ(info.windowPositionGiven, 0);
  }
}

TEST(CommandLine, WindowPositionMarksItGiven) {
  AppCommandLineInfo info = parsed({"/home/me/a.pdf", "/wtop=100", "/WLEFT=200"});
  EXPECT_EQ(info.windowTop, 100);
  EXPECT_EQ(info.windowLeft, 200);
  EXPECT_EQ(info.windowPositionGiven, 1);
  EXPECT_EQ(info.fileName, "/home/me/a.pdf");
  EXPECT_EQ(info.joinedParams, "/home/me/a.pdf");
  // An empty value does not count as a position.
  EXPECT_EQ(parsed({"/wtop="}).windowPositionGiven, 0);
}

TEST(CommandLine, NonFlagPiecesJoinWithSingleBlanks) {
  AppCommandLineInfo info = parsed({"/tmp/My", "/action=manual", "Files/a", "b.pdf", "/page=2"});
  EXPECT_EQ(info.joinedParams, "/tmp/My Files/a b.pdf");
  // The file name is the first piece alone, not the joined text.
  EXPECT_EQ(info.fileName, "/tmp/My");
  EXPECT_EQ(info.action, "manual");
}

TEST(CommandLine, FlagOrPath) {
  EXPECT_TRUE(isCommandLineFlag("/action=export"));
  EXPECT_TRUE(isCommandLineFlag("-page=2"));
  EXPECT_TRUE(isCommandLineFlag("/p"));
  EXPECT_FALSE(isCommandLineFlag("/home/me/a.pdf"));
  EXPECT_FALSE(isCommandLineFlag("/a.pdf"));
  EXPECT_FALSE(isCommandLineFlag("a.pdf"));
  EXPECT_FALSE(isCommandLineFlag("/"));
}

// The option's name ignores case but its value does not: Export gives NoJob where export gives
// Export.
TEST(CommandLine, ActionValues) {
  struct Case {
    const char* arg;
    AppAction action;
    bool shows;
  };
  const Case cases[] = {
      {"/page=1", AppAction::Show, true},        {"/action=", AppAction::Show, true},
      {"/action=manual", AppAction::ShowMoved, true}, {"/action=export", AppAction::Export, false},
      {"/action=Export", AppAction::NoJob, false}, {"/action=threads", AppAction::Threads, false},
      {"/action=image", AppAction::Image, false}, {"/action=table", AppAction::Table, false},
      {"/action=about", AppAction::About, false}, {"/ACTION=batch", AppAction::NoJob, false},
      {"/action=prefs", AppAction::NoJob, false}, {"/action=anything", AppAction::NoJob, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    AppAction action = classifyAction(parsed({c.arg}).action);
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(actionShowsWindow(action), c.shows);
  }
}

}  // namespace
