#pragma once
// The main window's commands as the window layer runs them: each command
// row (shell/commands/command_rows.h) with the handler the window layer
// gives it, enabled by the row's rule on a snapshot of the program's state.
// One snapshot serves a whole update pass (every menu item of a menu, every
// button of a bar): NewPass drops it once something may have changed. A
// command without a handler is shown disabled, never answering with
// nothing.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "shell/commands/command_state.h"

class FrameCommandTable {
 public:
  using Handler = std::function<void(int id)>;

  // How the state is read for the rules.
  void SetSnapshot(std::function<FrameCommandState()> read) { read_ = std::move(read); }
  // Gives the row of `id` its handler (replacing one given before); a row
  // for several numbers has one handler for them all, given under its
  // first. False when no row holds `id`.
  bool SetHandler(int id, Handler run);
  // Whether a row holds `id` and has a handler.
  bool HasHandler(int id) const;
  // Runs the handler of `id` when the rule enables it on the state now;
  // true when it ran.
  bool Run(int id);
  // The rule's answer for `id` on this pass's snapshot (disabled without a
  // handler).
  CommandUpdate Update(int id);
  bool IsEnabled(int id) { return Update(id).enabled; }
  // The label `id` shows now; empty when its label stays.
  std::string Label(int id) { return Update(id).text; }
  // The next question reads the state again.
  void NewPass() { snapshot_.reset(); }

 private:
  const FrameCommandState& Snapshot();

  std::map<int, Handler> handlers_;  // by the first number of each row
  std::function<FrameCommandState()> read_;
  std::optional<FrameCommandState> snapshot_;
};
