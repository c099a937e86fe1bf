/*
 * Finds each command's row and keys its handler by the row's own number, while rule and handler
 * still get the number asked for. The state is read on the first question after NewPass and shared
 * by later ones.
 */
#include "shell/frame_command_table.h"

#include "shell/commands/command_rows.h"

bool FrameCommandTable::SetHandler(int id, Handler run) {
  const CommandRow* row = findCommandRow(id);
  if (!row) return false;
  handlers_[row->id] = std::move(run);
  return true;
}

bool FrameCommandTable::HasHandler(int id) const {
  const CommandRow* row = findCommandRow(id);
  return row && handlers_.count(row->id) != 0;
}

const FrameCommandState& FrameCommandTable::Snapshot() {
  if (!snapshot_) snapshot_ = read_ ? read_() : FrameCommandState{};
  return *snapshot_;
}

CommandUpdate FrameCommandTable::Update(int id) {
  const CommandRow* row = findCommandRow(id);
  if (!row || !handlers_.count(row->id)) return {};
  return row->rule(id, Snapshot());
}

bool FrameCommandTable::Run(int id) {
  NewPass();
  if (!IsEnabled(id)) return false;
  // The handler is kept: it may close the window that holds this table.
  const Handler run = handlers_.at(findCommandRow(id)->id);
  // Dropped before the handler runs, not after, because the table may no longer exist when it
  // returns.
  NewPass();
  run(id);
  return true;
}
