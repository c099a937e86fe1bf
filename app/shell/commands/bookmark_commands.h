#pragma once
// Create Bookmarks: bookmarks made from the headings of the document, from
// the view's page on, added to its outline. The question and the failure
// message go through the prompt; the view and the wait cursor are reached
// through BookmarkCommandHost.
class CSollexVantaDoc;
class FrameCommands;
class SollexAppState;

class BookmarkCommandHost {
 public:
  virtual ~BookmarkCommandHost() = default;
  // The page view's current page (from 0), -1 without one.
  virtual int GetPageNumber() const = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};

class BookmarkCommands {
 public:
  BookmarkCommands(BookmarkCommandHost* host, CSollexVantaDoc* doc, FrameCommands* frame, SollexAppState* app)
      : host_(host), doc_(doc), frame_(frame), app_(app) {}

  // Asks first when the document has bookmarks (No ends it); then builds
  // them with the wait cursor. A failure shows the toolkit's error; success
  // marks the document modified and shows the bookmark pane (rebuilt when
  // it was shown).
  void OnCreateBookmarks();

 private:
  BookmarkCommandHost* host_;
  CSollexVantaDoc* doc_;
  FrameCommands* frame_;
  SollexAppState* app_;
};
