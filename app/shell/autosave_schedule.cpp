/*
 * Due stamps the first change it sees that no copy holds; Start and Written clear that stamp, and
 * the time Written keeps switches Due to the interval rule.
 */
#include "shell/autosave_schedule.h"

void AutosaveSchedule::Start(uint32_t count) {
  copied_ = count;
  changedAt_.reset();
  writtenAt_.reset();
}

bool AutosaveSchedule::Due(std::time_t now, bool modified, uint32_t count, int intervalMinutes) {
  if (!modified || count == copied_) {
    changedAt_.reset();
    return false;
  }
  if (!changedAt_) changedAt_ = now;
  // A change first seen at 100 is due from 160 on.
  if (!writtenAt_) return now - *changedAt_ >= kFirstAutosaveSeconds;
  return now - *writtenAt_ >= std::time_t{intervalMinutes} * 60;
}

void AutosaveSchedule::Written(std::time_t now, uint32_t count) {
  copied_ = count;
  changedAt_.reset();
  writtenAt_ = now;
}
