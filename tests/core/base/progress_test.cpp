/*
 * Drives a progress bar through its callbacks and compares what the application would have seen. A
 * BarHolder ties a bar to a Recorder, which the callbacks reach through the user data pointer and
 * fill with messages, percentages and cancel requests. There are two separate ways to report:
 * texts, either formatted or with a percentage, and whole percentages as the bar advances. Setting
 * cancelFrom before the calls scripts when the user cancels.
 */
#include "core/base/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// What the application side saw through the callbacks.
struct Recorder {
  std::vector<std::string> messages;
  std::vector<int> ids;
  std::vector<int> percents;
  int cancelAsked = 0;
  int cancelFrom = -1;  // the cancel callback says yes from this call on (0-based); -1 never
  int closed = 0;
};

Recorder* recorder(void* userData) { return static_cast<Recorder*>(userData); }

void onMessage(void* userData, int id, const char* text) {
  // Stored as a string, so the recorder keeps its own copy of the text after the callback returns.
  recorder(userData)->messages.push_back(text);
  recorder(userData)->ids.push_back(id);
}
void onPercent(void* userData, int percent) { recorder(userData)->percents.push_back(percent); }
int onCancel(void* userData) {
  Recorder* r = recorder(userData);
  // Takes the number of this call before counting it: with cancelFrom at 1, call 0 answers no and
  // call 1 answers yes.
  int call = r->cancelAsked++;
  return r->cancelFrom >= 0 && call >= r->cancelFrom;
}
void onClose(void* userData) { ++recorder(userData)->closed; }

// The bar calls back with the address of seen, so a holder must stay where it was built and not be
// copied. Freeing the bar in the destructor body is in time for onClose, because members are
// destroyed only after that body.
struct BarHolder {
  explicit BarHolder(float total) : bar(trvProgressCreate(total)) {
    trvProgressSetCallbacks(bar, onMessage, onPercent, onCancel, onClose, &seen);
  }
  ~BarHolder() { trvProgressFree(bar); }
  Recorder seen;
  ProgBar* bar;
};

using Texts = std::vector<std::string>;

}  // namespace

// A percentage is shown when it is at least 5 away from the last one shown, in either direction.
// Of 200, 20 gives 10%, 29 gives 14.5% and is skipped, and 30 gives 15%, exactly 5 away, and is
// shown. Going past the total is not capped: 210 shows as 105%.
TEST(Progress, PercentReportsSkipSmallSteps) {
  struct Case {
    std::vector<double> done;  // of a total of 200
    Texts reported;
  };
  const Case cases[] = {
      {{20, 24, 40}, {"Saving 10%", "Saving 20%"}},
      {{0, 0}, {"Saving 0%"}},                        // 0% is not skipped, but a repeated text is not shown
      {{8, 20, 0}, {"Saving 10%", "Saving 0%"}},     // 4% is within 5 of the start
      {{20, 29, 30, 200}, {"Saving 10%", "Saving 15%", "Saving 100%"}},
      {{190, 210}, {"Saving 95%", "Saving 105%"}},
  };
  for (const Case& c : cases) {
    // A new bar for each case, since the last percentage and the last text are remembered in the
    // bar.
    BarHolder holder(0);
    for (double done : c.done) EXPECT_EQ(trvProgressPercent(holder.bar, 7, "Saving ", 200, done), 0);
    EXPECT_EQ(holder.seen.messages, c.reported) << "first done " << c.done.front();
    for (int id : holder.seen.ids) EXPECT_EQ(id, 7);
  }
}

TEST(Progress, PercentOfWholeNumbersIsExact) {
  BarHolder holder(0);
  trvProgressPercent(holder.bar, 0, "", 3, 3);
  // 7 of 49 is 14.28 percent, and the fraction is dropped.
  trvProgressPercent(holder.bar, 0, "", 49, 7);
  EXPECT_EQ(holder.seen.messages, (Texts{"100%", "14%"}));
}

TEST(Progress, EachBarKeepsItsOwnLastPercentage) {
  BarHolder first(0), second(0);
  trvProgressPercent(first.bar, 0, "a ", 100, 10);
  // 12 is within 5 of the first bar's 10, so this text would be missing if the bars shared their
  // last percentage.
  trvProgressPercent(second.bar, 0, "b ", 100, 12);
  EXPECT_EQ(first.seen.messages, Texts{"a 10%"});
  EXPECT_EQ(second.seen.messages, Texts{"b 12%"});
}

TEST(Progress, PercentAsksForCancelOnlyWhenItReports) {
  BarHolder holder(0);
  holder.seen.cancelFrom = 0;
  // A total of 0 has no percentage, so the call returns before it reports or asks anything.
  EXPECT_EQ(trvProgressPercent(holder.bar, 0, "x", 0, 5), 0);  // total 0: nothing
  EXPECT_EQ(trvProgressPercent(holder.bar, 0, "x", 100, 3), 0);  // skipped
  EXPECT_EQ(holder.seen.cancelAsked, 0);
  EXPECT_EQ(trvProgressPercent(holder.bar, 0, "x", 100, 50), 1);
  EXPECT_EQ(trvGetError(), kErrUserCancel);
  EXPECT_EQ(trvProgressPercent(nullptr, 0, "x", 100, 50), 0);
}

TEST(Progress, MessagesAreFormattedAndNotRepeated) {
  BarHolder holder(0);
  EXPECT_EQ(trvProgressMessage(holder.bar, 3, "Font %d of %d", 1, 9), 0);
  // The same text again is neither shown nor followed by a cancel request, which is why only two
  // requests are counted below.
  EXPECT_EQ(trvProgressMessage(holder.bar, 3, "Font %d of %d", 1, 9), 0);
  EXPECT_EQ(trvProgressMessage(holder.bar, 4, "%s", "Writing"), 0);
  EXPECT_EQ(holder.seen.messages, (Texts{"Font 1 of 9", "Writing"}));
  EXPECT_EQ(holder.seen.ids, (std::vector<int>{3, 4}));
  EXPECT_EQ(holder.seen.cancelAsked, 2);  // once per message shown
  std::string longText(1000, 'y');
  trvProgressMessage(holder.bar, 0, "%s", longText.c_str());
  // One place of the message buffer goes to the terminator; the rest of the long text is cut.
  EXPECT_EQ(holder.seen.messages.back().size(), static_cast<std::size_t>(kProgMessageSize - 1));
}

TEST(Progress, MessageWithoutBarOrCallbackDoesNothing) {
  EXPECT_EQ(trvProgressMessage(nullptr, 0, "x"), 0);
  ProgBar* bar = trvProgressCreate(10);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(trvProgressMessage(bar, 0, "x"), 0);
  // With no message callback the text is not even remembered as the last one.
  EXPECT_STREQ(bar->lastText, "");
  trvProgressFree(bar);
}

TEST(Progress, CancelIsAskedOnceAndThenRemembered) {
  BarHolder holder(0);
  // The first check is told no and the second yes. The three after that answer from the bar's
  // memory, so the count stays at 2, but each of them sets the error again.
  holder.seen.cancelFrom = 1;
  EXPECT_EQ(trvProgressCheckCancel(holder.bar), 0);
  trvClearError();
  EXPECT_EQ(trvProgressCheckCancel(holder.bar), 1);
  EXPECT_EQ(trvGetError(), kErrUserCancel);
  EXPECT_STREQ(trvGetErrorMsg(), "User cancelled");
  for (int i = 0; i < 3; ++i) {
    trvClearError();
    EXPECT_EQ(trvProgressCheckCancel(holder.bar), 1);
    EXPECT_EQ(trvGetError(), kErrUserCancel);
  }
  EXPECT_EQ(holder.seen.cancelAsked, 2);
  EXPECT_EQ(trvProgressCheckCancel(nullptr), 0);
}

// Percentages are capped here, unlike in the texts: four steps of 3 reach 12 of 10 and report 100.
// With a total of 2, the steps of 0.5 report only on reaching 1 and 2, giving 50 and 100.
TEST(Progress, AdvanceReportsWholeStepsUpToTheTotal) {
  struct Case {
    float total;
    std::vector<float> steps;
    std::vector<int> percents;
    float done;
  };
  const Case cases[] = {
      {10, {3, 3, 3, 3, 3}, {30, 60, 90, 100}, 12},  // the last step carries past the total, then stops
      {2, {0.5f, 0.5f, 0.5f, 0.5f}, {50, 100}, 2},   // only growth of the whole part reports
      {10, {-1, 0, 2}, {20}, 2},                     // steps that are not positive are ignored
      {0, {1}, {}, 0},                               // nothing to advance towards
  };
  for (const Case& c : cases) {
    BarHolder holder(c.total);
    for (float step : c.steps) EXPECT_EQ(trvProgressAdvance(holder.bar, step), 0);
    EXPECT_EQ(holder.seen.percents, c.percents) << "total " << c.total;
    EXPECT_FLOAT_EQ(trvProgressGetDone(holder.bar), c.done) << "total " << c.total;
  }
  EXPECT_EQ(trvProgressAdvance(nullptr, 1), 0);
}

TEST(Progress, ResetStartsTheBarOver) {
  BarHolder holder(10);
  holder.seen.cancelFrom = 0;
  trvProgressAdvance(holder.bar, 5);
  trvProgressPercent(holder.bar, 0, "", 100, 50);
  EXPECT_EQ(trvProgressCheckCancel(holder.bar), 1);
  // Has to change along with the reset: the bar forgets the cancel and asks again, and the
  // callback would otherwise still say yes.
  holder.seen.cancelFrom = -1;
  trvProgressReset(holder.bar);
  EXPECT_EQ(trvProgressCheckCancel(holder.bar), 0);
  EXPECT_FLOAT_EQ(trvProgressGetDone(holder.bar), 0);
  trvProgressAdvance(holder.bar, 2);
  trvProgressPercent(holder.bar, 0, "", 100, 52);  // would be within 5 of the 50 before
  // The callbacks survive the reset: 5 of 10 before it and 2 of 10 after it both arrive.
  EXPECT_EQ(holder.seen.percents, (std::vector<int>{50, 20}));
  EXPECT_EQ(holder.seen.messages, (Texts{"50%", "52%"}));
}

TEST(Progress, DoneValueAndNullBars) {
  BarHolder holder(10);
  trvProgressSetDone(holder.bar, 4.5f);
  EXPECT_FLOAT_EQ(trvProgressGetDone(holder.bar), 4.5f);
  trvProgressSetDone(nullptr, 1);
  EXPECT_FLOAT_EQ(trvProgressGetDone(nullptr), 0);
}

TEST(Progress, FreeClosesThroughTheCallback) {
  // Declared outside the bar's lifetime so that the close call can still be read after the bar is
  // gone.
  Recorder seen;
  ProgBar* bar = trvProgressCreate(1);
  ASSERT_NE(bar, nullptr);
  trvProgressSetCallbacks(bar, nullptr, nullptr, nullptr, onClose, &seen);
  trvProgressFree(bar);
  EXPECT_EQ(seen.closed, 1);
  trvProgressFree(nullptr);
}

TEST(Progress, CreateFailsWithoutMemory) {
  trvSetAllocationLimit(0);
  EXPECT_EQ(trvProgressCreate(1), nullptr);
  // The limit is not tied to a bar and would carry over into later tests, so it is put back before
  // the error is checked.
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "Prog Bar");
}
