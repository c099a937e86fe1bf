/*
 * Runs the export progress dialog without a window: a scripted subclass hands out the waiting
 * messages and records what would be shown. Calls come in through the progress callbacks, directly
 * or by way of a progress record, and the pointer that begin returns is the data given to the
 * percent and cancel callbacks. Begin finds its dialog through one shared current pointer, so that
 * pointer has to be set first and cleared before the dialog goes away. The cancel callback is also
 * where waiting messages are worked off.
 */
#include "shell/export_progress.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "core/base/progress.h"
#include "shell/progress_callbacks.h"
#include "shell/progress_install.h"

namespace {

// A dialog whose waiting messages come from a script; dispatching a message
// marked as the Stop button's click presses Stop.
class ScriptedProgress : public ExportProgress {
 public:
  struct Scripted {
    WaitingMessage message;
    bool clicksStop = false;
  };
  std::deque<Scripted> queue;
  std::map<int, std::string> lines;
  int dispatched = 0;
  bool refuseRange = false;
  int rangeHigh = 0;

  WaitingMessage TakeMessage() override {
    if (queue.empty()) return {};
    // Kept because Dispatch is given the bare message, without the mark that says whether it
    // clicks Stop.
    current_ = queue.front();
    queue.pop_front();
    return current_.message;
  }
  void Dispatch(const WaitingMessage&) override {
    ++dispatched;
    // Stop is pressed in the middle of the cancel test, so the test has to look at the stop state
    // again after each dispatch.
    if (current_.clicksStop) OnStop();
  }

 protected:
  void ShowRange(int, int high) override { rangeHigh = high; }
  void ShowText(int line, const std::string& text) override { lines[line] = text; }

 private:
  Scripted current_;
};

// Clears the shared pointer when the scope ends, also when an ASSERT leaves the test early.
// Declare it after the dialog: locals are destroyed in reverse order, so the pointer is gone
// before the dialog it names.
class CurrentDialog {
 public:
  explicit CurrentDialog(ExportProgress* dialog) { setCurrentExportProgress(dialog); }
  ~CurrentDialog() { setCurrentExportProgress(nullptr); }
};

const WaitingMessage kOther = {WaitingMessageKind::Other, false};
// The second value tells Escape from other keys; the kind is KeyDown for both.
const WaitingMessage kEscape = {WaitingMessageKind::KeyDown, true};
const WaitingMessage kLetter = {WaitingMessageKind::KeyDown, false};

TEST(ExportProgressDialog, BeginNeedsTheCurrentDialog) {
  EXPECT_EQ(progressDialogBegin(), nullptr);
  ScriptedProgress dialog;
  CurrentDialog current(&dialog);
  EXPECT_EQ(progressDialogBegin(), &dialog);
  EXPECT_EQ(dialog.rangeHigh, 1000);
  // Equal ends with a step of 0 are accepted, so an empty range is valid.
  EXPECT_TRUE(dialog.SetRange(5, 5, 0));
  EXPECT_FALSE(dialog.SetRange(5, 4, 0)) << "a maximum below the minimum";
  EXPECT_FALSE(dialog.SetRange(0, 10, 11)) << "a range smaller than its step";
}

// The dialog is shown before its job starts: Stop pressed in between stops
// the job; a Stop left from an earlier job does not stop the next.
TEST(ExportProgressDialog, StopBeforeTheJobBeginsStopsIt) {
  ScriptedProgress dialog;
  CurrentDialog current(&dialog);
  dialog.OnStop();
  void* data = progressDialogBegin();
  EXPECT_EQ(progressDialogCancel(data), 1) << "pressed while the job was starting";
  EXPECT_EQ(progressDialogBegin(), &dialog);
  // The same pointer is asked after each begin, and Stop was pressed only once, before the first.
  EXPECT_EQ(progressDialogCancel(data), 0) << "left from the earlier job";
}

TEST(ExportProgressDialog, PercentagesMoveTheBarOverItsRange) {
  ScriptedProgress dialog;
  CurrentDialog current(&dialog);
  void* data = progressDialogBegin();
  progressDialogPercent(data, 50);
  EXPECT_EQ(dialog.position(), 500) << "half of the range 0 to 1000";
  progressDialogPercent(data, 100);
  EXPECT_EQ(dialog.position(), 1000);
  for (int outside : {101, -1}) {
    EXPECT_FALSE(dialog.SetPercent(outside)) << outside;
    EXPECT_EQ(dialog.position(), 1000) << "the bar stays where it was";
  }
  ASSERT_TRUE(dialog.SetRange(0, 7, 1));
  EXPECT_TRUE(dialog.SetPercent(50));
  // Whole-number division of 7 * 50 by 100 would give 3.
  EXPECT_EQ(dialog.position(), 4) << "3.5 rounded";
}

TEST(ExportProgressDialog, TheMainLineClearsTheDetailLine) {
  ScriptedProgress dialog;
  dialog.SetMessage(1, "page 3");
  EXPECT_EQ(dialog.lines[1], "page 3");
  dialog.SetMessage(0, "Writing pictures...");
  EXPECT_EQ(dialog.lines[0], "Writing pictures...");
  EXPECT_EQ(dialog.lines[1], "");
}

TEST(ExportProgressDialog, CancelTestOverTheWaitingMessages) {
  using S = ScriptedProgress::Scripted;
  struct Case {
    const char* name;
    std::vector<S> queue;
    bool stopped;
    int cancel;
    size_t left;  // messages still waiting after the test
    int dispatched;
  };
  // The "escape" row dispatches the first message, takes the Escape without dispatching it,
  // answers 1 and leaves the third. In "other key" the letter is taken and dropped, and the Escape
  // behind it waits for the next test. A Stop pressed beforehand takes nothing from the queue.
  const Case cases[] = {
      {"no messages", {}, false, 0, 0, 0},
      {"stop pressed before", {{kOther}}, true, 1, 1, 0},
      {"escape", {{kOther}, {kEscape}, {kOther}}, false, 1, 1, 1},
      {"other key ends the test", {{kLetter}, {kEscape}}, false, 0, 1, 0},
      {"stop clicked while dispatching", {{kOther}, {kOther, true}, {kOther}}, false, 1, 1, 2},
      {"paints only", {{kOther}, {kOther}}, false, 0, 0, 2},
  };
  for (const Case& c : cases) {
    ScriptedProgress dialog;
    dialog.queue.assign(c.queue.begin(), c.queue.end());
    if (c.stopped) dialog.OnStop();
    EXPECT_EQ(progressDialogCancel(&dialog), c.cancel) << c.name;
    EXPECT_EQ(dialog.queue.size(), c.left) << c.name;
    EXPECT_EQ(dialog.dispatched, c.dispatched) << c.name;
  }
  EXPECT_EQ(progressDialogCancel(nullptr), 0);
}

TEST(ExportProgressDialog, ThroughAProgressRecord) {
  ScriptedProgress dialog;
  CurrentDialog current(&dialog);
  ProgBar* bar = trvProgressCreate(100);
  ASSERT_NE(bar, nullptr);
  // The current dialog has to be set by now, since mode 2 puts it into the record's userData.
  installExportProgress(bar, 2);
  EXPECT_EQ(trvProgressMessage(bar, 1, "page %d", 3), 0);
  EXPECT_EQ(dialog.lines[1], "page 3");
  dialog.queue.push_back({kEscape});
  // Sending a message also runs the cancel test, so the queued Escape comes back as a nonzero
  // result.
  EXPECT_NE(trvProgressMessage(bar, 1, "page %d", 4), 0);
  trvProgressFree(bar);
}

TEST(ExportProgressDialog, CallbacksByProgressMode) {
  ScriptedProgress dialog;
  CurrentDialog current(&dialog);
  ProgBar* bar = trvProgressCreate(100);
  ASSERT_NE(bar, nullptr);
  installExportProgress(bar, 2);
  EXPECT_EQ(bar->userData, &dialog);
  EXPECT_EQ(bar->percent, progressDialogPercent);
  // The same record is installed again on purpose: mode 1 must clear the percent callback and
  // userData that mode 2 left behind.
  installExportProgress(bar, 1);
  EXPECT_EQ(bar->message, progressStatusBarMessage);
  EXPECT_EQ(bar->percent, nullptr);
  EXPECT_EQ(bar->cancel, progressMainWindowCancel);
  EXPECT_EQ(bar->userData, nullptr);
  installExportProgress(bar, 0);
  EXPECT_EQ(bar->message, nullptr);
  EXPECT_EQ(bar->cancel, nullptr);
  trvProgressFree(bar);
}

}  // namespace
