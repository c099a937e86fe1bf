#pragma once
// The export folder browser: a tree of folders, the folder selected (or
// typed) shown beneath it, and a "&New Folder..." button that makes a
// folder inside the one selected through the Create New Folder dialog.
// Rules in shell/export_folder.h.
#include <string>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dirctrl.h>
#include <wx/string.h>
#include <wx/textctrl.h>

class CFolderBrowser;

// "&New Folder..." of the browser.
class CNewFolderButton : public wxButton {
 public:
  CNewFolderButton(CFolderBrowser* browser, wxWindow* parent);

 private:
  void OnClick(wxCommandEvent& event);
  CFolderBrowser* browser_;
};

class CFolderBrowser : public wxDialog {
 public:
  CFolderBrowser(wxWindow* owner, const wxString& title, const std::string& initial);
  // The folder chosen, once the dialog ended with OK.
  const std::string& GetPath() const { return path_; }
  const std::string& CurrentSelection() const { return selection_; }
  // Reads the tree again below the selection and selects `path` in it.
  void RefreshTree(const std::string& path);

 private:
  void OnSelectionChanged(wxTreeEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnTypedEnter(wxCommandEvent& event);

  wxGenericDirCtrl* tree_ = nullptr;
  wxTextCtrl* typed_ = nullptr;
  std::string selection_;
  std::string path_;
};

// "Create New Folder": the current folder and the name of the new one
// (130 characters at most). OK refuses a name that is not one folder's.
class CCreateFolderDialog : public wxDialog {
 public:
  CCreateFolderDialog(wxWindow* parent, const std::string& currentFolder);
  // The name typed, trimmed.
  const std::string& GetFolderName() const { return name_; }

 private:
  void OnOk(wxCommandEvent& event);
  wxTextCtrl* edit_ = nullptr;
  std::string name_;
};

// The browser titled `title`, starting on `*path`; on OK the folder chosen
// goes into `*path` and the result is true.
bool browseForExportFolder(wxWindow* owner, const wxString& title, std::string* path);
