/*
 * Wraps the framework's file dialog, turning UTF-8 strings into its own kind and filter entries
 * counted from 1 into its indexes from 0, and back.
 */
#include "wx/dialogs/filter_file_dialog.h"

#include "shell/file_filter.h"

CFilterFileDialog::CFilterFileDialog(wxWindow* parent, const std::string& title, const std::string& folder,
                                     const std::string& fileName, const std::string& filter, int entry, long flags)
    : CFileDialog(parent, wxString::FromUTF8(title), wxString::FromUTF8(folder), wxString::FromUTF8(fileName),
                  wxString::FromUTF8(frameworkFilter(filter)), flags) {
  // Entry 3 becomes index 2; entry 0 leaves the framework's own start.
  if (entry > 0) SetFilterIndex(entry - 1);
}

bool CFilterFileDialog::Choose(std::string* path) {
  if (ShowModal() != wxID_OK) return false;
  *path = GetPath().utf8_string();
  filterIndex = GetFilterIndex() + 1;
  return true;
}
