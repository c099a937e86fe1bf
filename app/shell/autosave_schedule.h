#pragma once
// When the autosave copy of a document is written. A document whose
// changes no copy holds yet gets one a minute after the first change the
// autosave sees, so that a crash takes at most a minute of work; later
// copies follow at the chosen interval after the last one, each only when
// the document changed since.
#include <cstdint>
#include <ctime>
#include <optional>

constexpr std::time_t kFirstAutosaveSeconds = 60;

class AutosaveSchedule {
 public:
  // A document was opened, made or saved: its file holds change `count`
  // (the selection's change counter) and no copy has been written.
  void Start(uint32_t count);
  // Whether the copy is due `now` for a document at change `count`,
  // `modified` or not, with copies every `intervalMinutes` minutes.
  bool Due(std::time_t now, bool modified, uint32_t count, int intervalMinutes);
  // The copy was written (or its write failed: the next one waits all the
  // same) at change `count`.
  void Written(std::time_t now, uint32_t count);

 private:
  uint32_t copied_ = 0;                   // the change the file or the last copy holds
  std::optional<std::time_t> changedAt_;  // when a change the copy lacks was first seen
  std::optional<std::time_t> writtenAt_;  // the last copy, since the start
};
