// When the autosave copy is due: a minute after the first change no copy
// holds, then at the interval after the last copy, never without a change.
#include "shell/autosave_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One idle pass: the clock, the document's state, and whether the copy is
// then due (and written).
struct IdlePass {
  std::time_t now;
  bool modified;
  uint32_t count;
  bool due;
};

void runPasses(AutosaveSchedule& schedule, const std::vector<IdlePass>& passes) {
  for (const IdlePass& pass : passes) {
    const bool due = schedule.Due(pass.now, pass.modified, pass.count, 9);
    EXPECT_EQ(due, pass.due) << "at " << pass.now << " count " << pass.count;
    if (due) schedule.Written(pass.now, pass.count);
  }
}

TEST(AutosaveSchedule, FirstCopyAMinuteAfterTheFirstChangeThenAtTheInterval) {
  AutosaveSchedule schedule;
  schedule.Start(0);
  runPasses(schedule, {
                          {0, false, 0, false},      // nothing changed
                          {5000, false, 0, false},   // long unchanged: no copy due
                          {5000, true, 1, false},    // the first change is seen
                          {5059, true, 2, false},    // 59 seconds later
                          {5060, true, 2, true},     // a minute: the first copy
                          {5100, true, 2, false},    // no change since
                          {5200, true, 3, false},    // changed, the interval not over
                          {5599, true, 3, false},
                          {5600, true, 3, true},     // 9 minutes after the copy
                          {9000, true, 4, true},     // long after the last copy: at once
                      });
}

// A save or another open starts again: its first change waits a minute.
TEST(AutosaveSchedule, ASaveStartsAgain) {
  AutosaveSchedule schedule;
  schedule.Start(0);
  runPasses(schedule, {{100, true, 1, false}, {160, true, 1, true}});
  schedule.Start(7);
  runPasses(schedule, {
                          {170, false, 7, false},  // saved: nothing to copy
                          {200, true, 7, false},   // modified without a change the counter saw
                          {300, true, 8, false},
                          {359, true, 8, false},
                          {360, true, 8, true},
                      });
}

// A change undone before the minute is over leaves nothing to copy, and the
// next change waits its own minute.
TEST(AutosaveSchedule, AChangeTakenBackWaitsAgain) {
  AutosaveSchedule schedule;
  schedule.Start(4);
  runPasses(schedule, {{0, true, 5, false}, {30, false, 4, false}, {50, true, 6, false}, {100, true, 6, false},
                       {110, true, 6, true}});
}

}  // namespace
