#pragma once
// The main window's commands: each command id (menu item, tool button,
// navigation bar button or shortcut) with its handler, its enabling rule and
// optionally a label that follows the program's state. The window layer runs
// and enables menu items and buttons through it alone: a command nobody has
// registered is shown disabled, never answering with nothing.
#include <functional>
#include <map>
#include <string>

struct FrameCommand {
  std::function<void()> run;
  std::function<bool()> enabled;    // none: always enabled
  std::function<std::string()> label;  // none: the label stays
};

class FrameCommandTable {
 public:
  // Registers (or replaces) the handler of `id`.
  void Add(int id, std::function<void()> run, std::function<bool()> enabled = {},
           std::function<std::string()> label = {});
  // The same handler and rule for every id of [first, last].
  void AddRange(int first, int last, const std::function<void(int id)>& run,
                const std::function<bool(int id)>& enabled = {});
  bool Has(int id) const { return commands_.count(id) != 0; }
  // Runs the handler of `id` when it is registered and enabled; true when it ran.
  bool Run(int id) const;
  // False for an unregistered command.
  bool IsEnabled(int id) const;
  // The label `id` shows now; empty when its label stays.
  std::string Label(int id) const;

 private:
  std::map<int, FrameCommand> commands_;
};
