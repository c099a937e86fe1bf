#pragma once
// The main window. Until the page view comes it shows the document's title
// and page count; it keeps its place under "Main" of "Window Positions".
#include <wx/frame.h>

class CSollexVantaDoc;

class CMainFrame : public wxFrame {
 public:
  CMainFrame();
  // Shows the document (null: none) in the title and the window.
  void ShowDocument(const CSollexVantaDoc* doc);

 private:
  void OnClose(wxCloseEvent& event);
  wxWindow* summary_;
};
