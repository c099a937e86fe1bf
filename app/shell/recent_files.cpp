/*
 * Holds the list of recent paths in memory and mirrors it in the profile. Load rebuilds the list;
 * Add and Remove change it and rewrite the stored entries through Save, so an edit made before
 * Load replaces what the profile held. A separate function turns one entry into menu text.
 */
#include "shell/recent_files.h"

#include <algorithm>
#include <cstdlib>

#include "shell/app_profile.h"
#include "shell/page_links.h"

namespace {

constexpr const char* kSection = "Recent File List";
constexpr std::size_t kLabelLimit = 60;

std::string entryName(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFileList::Load() {
  paths_.clear();
  for (int i = 0; i < kSize; ++i) {
    std::string path = appProfile().read(kSection, entryName(i));
    if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end())
      paths_.push_back(std::move(path));
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > static_cast<std::size_t>(kSize)) paths_.resize(kSize);
  Save();
}

void RecentFileList::Remove(const std::string& path) {
  paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
  Save();
}

void RecentFileList::Save() const {
  // All kSize entries are written, the unused ones as empty text, so a shortened list leaves no
  // stale path for Load to find.
  for (int i = 0; i < kSize; ++i)
    appProfile().write(kSection, entryName(i), i < static_cast<int>(paths_.size()) ? paths_[i] : std::string());
}

std::string recentFileLabel(int index, const std::string& path) {
  std::string shown = path;
  const char* home = std::getenv("HOME");
  const std::string folder = home && *home ? std::string(home) + "/" : std::string();
  if (!folder.empty() && shown.compare(0, folder.size(), folder) == 0) shown = "~/" + shown.substr(folder.size());
  // Shortening comes before the doubling of "&", so a doubled pair is not cut in half.
  shown = elideText(shown, kLabelLimit);
  std::string label = "&" + std::to_string(index + 1) + " ";
  for (char c : shown) label += c == '&' ? std::string("&&") : std::string(1, c);
  return label;
}
