#pragma once
// The main window: the page view of the document, its File and View
// commands and the status bar; it keeps its place under "Main" of "Window
// Positions" and runs the document's autosave when idle.
#include <memory>
#include <string>

#include <wx/frame.h>

#include "shell/frame_command_table.h"
#include "shell/wx/wx_link_opener.h"

class CSollexVantaDoc;
class CSollexVantaView;

class CMainFrame : public wxFrame {
 public:
  explicit CMainFrame(CSollexVantaDoc* doc);
  ~CMainFrame() override;
  // Shows the document's name in the title (none: the program's alone).
  void ShowDocument(const CSollexVantaDoc* doc);
  CSollexVantaView* GetView() const { return view_; }
  CSollexVantaDoc* GetDocument() const { return doc_; }

 private:
  void MakeMenus();
  void OnClose(wxCloseEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnNew(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnCloseDocument(wxCommandEvent& event);
  void OnHistory(bool back);
  // Runs and enables the commands of the command table (shell/wx/frame_commands.h).
  void BindCommandTable();
  // The file name chosen for Save As, or empty when cancelled.
  std::string ChooseSaveTarget();
  // False when the user keeps the window open (the save-changes question).
  bool SaveModified();
  bool SaveTo(const std::string& target);

  CSollexVantaDoc* doc_;
  CSollexVantaView* view_;
  WxLinkOpener opener_;
  FrameCommandTable commands_;
};
