#include "shell/frame_command_table.h"

void FrameCommandTable::Add(int id, std::function<void()> run, std::function<bool()> enabled,
                            std::function<std::string()> label) {
  commands_[id] = FrameCommand{std::move(run), std::move(enabled), std::move(label)};
}

void FrameCommandTable::AddRange(int first, int last, const std::function<void(int id)>& run,
                                 const std::function<bool(int id)>& enabled) {
  for (int id = first; id <= last; ++id) {
    Add(id, [run, id] { run(id); }, enabled ? std::function<bool()>([enabled, id] { return enabled(id); })
                                            : std::function<bool()>());
  }
}

bool FrameCommandTable::Run(int id) const {
  if (!IsEnabled(id)) return false;
  commands_.at(id).run();
  return true;
}

bool FrameCommandTable::IsEnabled(int id) const {
  const auto found = commands_.find(id);
  if (found == commands_.end()) return false;
  return !found->second.enabled || found->second.enabled();
}

std::string FrameCommandTable::Label(int id) const {
  const auto found = commands_.find(id);
  return found != commands_.end() && found->second.label ? found->second.label() : std::string();
}
