#pragma once
// The program's file dialog over the framework's: the filter in the
// program's own form ("Name|*.ext|...||", made the framework's by
// shell/file_filter.h), the entry shown first, and `filterIndex`, the entry (from 1)
// the user chose (0 until the dialog closed with a file).
#include <string>

#include <wx/filedlg.h>

// The framework's file dialog.
using CFileDialog = wxFileDialog;

class CFilterFileDialog : public CFileDialog {
 public:
  // `entry` (from 1; 0: the first) is shown first; `flags` as the framework's.
  CFilterFileDialog(wxWindow* parent, const std::string& title, const std::string& folder,
                    const std::string& fileName, const std::string& filter, int entry, long flags);
  // Runs the dialog: the path chosen, or false when cancelled.
  bool Choose(std::string* path);

  int filterIndex = 0;
};
