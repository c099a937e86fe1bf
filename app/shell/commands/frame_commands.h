#pragma once
// The main window's commands that carry their own logic (Go To Page, Show
// Bookmarks, Close, Revert to Saved, the help documents), without a
// window: the frame and its page view are reached through FrameHost, the
// questions go through the prompt.
#include <string>
#include <vector>

class CSollexVantaDoc;
class SollexAppState;

class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // The page view's current page (from 0), -1 without one.
  virtual int GetPageNumber() const = 0;
  // Shows page `number` (from 1) and repaints.
  virtual void GoToPage(int number) = 0;
  // Whether the document has a bookmark view (the pane holds its tree).
  virtual bool GetBookmarkView() const = 0;
  // Shows or hides the bookmark column of the splitter (the menu item's
  // label follows it: rules::bookmarks).
  virtual void ShowBookmarkColumn(bool shown) = 0;
  // The window without a document: no scroll bars, the program's title,
  // the navigation bar blank ("-/-") with the zoom box at 1.0.
  virtual void ShowNoDocument() = 0;
  // Starts the program again with `arguments` (the program itself first
  // is the caller's); false when it cannot be started.
  virtual bool LaunchProgram(const std::vector<std::string>& arguments) = 0;
};

class FrameCommands {
 public:
  FrameCommands(FrameHost* host, CSollexVantaDoc* doc, SollexAppState* app) : host_(host), doc_(doc), app_(app) {}

  // Asks for a page (1 to the page count) and shows it; a move is kept in
  // the history.
  void OnGoToPage();
  // Flips the bookmark pane (kept on while the document has no bookmark
  // view); the menu item says what the next choice does.
  void OnShowBookmarks();
  // Closes the document after the save-changes question; false when the
  // user kept it.
  bool OnCloseDocument();
  // Opens the document again from its file after the user agreed; its
  // autosave copy goes first.
  void OnRevertToSaved();
  // The quick-start guide and the user manual, each in a new instance of
  // the program in manual mode; a missing manual is offered for download.
  void OnQuickStart();
  void OnUserManual();
  // Opens the maker's frequently-asked-questions page in the browser once
  // the user agreed.
  void OnFaq();
  // The Feedback window (it opens nothing on the network).
  void OnSuggestions();

 private:
  FrameHost* host_;
  CSollexVantaDoc* doc_;
  SollexAppState* app_;
};

// The arguments that start the program on help document `path` in manual mode.
std::vector<std::string> helpDocumentArguments(const std::string& path);

// The maker's frequently-asked-questions page.
extern const char* const kFaqAddress;
