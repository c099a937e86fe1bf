#pragma once
// The recent-file list of the File menu: the documents opened last, the
// latest first, at most four, kept in the profile's "Recent File List"
// section as "File1" to "File4" so that the next run lists them too.
#include <string>
#include <vector>

class RecentFileList {
 public:
  static constexpr int kSize = 4;

  // The list the profile holds (empty entries left out).
  void Load();
  const std::vector<std::string>& Paths() const { return paths_; }
  // `path` becomes the first entry (an entry for it moves up, the fifth
  // goes), and the profile holds the list.
  void Add(const std::string& path);
  // Entry `path` goes, and the profile holds the list.
  void Remove(const std::string& path);

 private:
  void Save() const;

  std::vector<std::string> paths_;
};

// The menu label of entry `index` (from 0): "&1 " and the path, the home
// folder shown as "~", a long one shortened in its middle, "&" doubled.
std::string recentFileLabel(int index, const std::string& path);
