#pragma once
// The main frame's modeless windows in one place: Find & Replace with the
// host its rules report to, and Link Properties with the link it edits.
// Each is made (hidden) when first asked for, shown and hidden as asked,
// and gone before the frame's page view. A window here tells its owner what the user chose
// and never reaches the view or the frame itself.
#include <memory>

#include "view/page_view_model.h"

struct AnnotItem;
class CFindRepDialog;
class CLinkDialog;
class CMainFrame;
class FoundTextHost;

class ModelessWindows {
 public:
  explicit ModelessWindows(CMainFrame& frame);
  ~ModelessWindows();
  ModelessWindows(const ModelessWindows&) = delete;
  ModelessWindows& operator=(const ModelessWindows&) = delete;

  CFindRepDialog& Find();
  // Whether Find & Replace holds a search (Find Again's state), without
  // making the window.
  bool FindHasSearch() const;
  // Find & Replace drops its search (the document goes).
  void ReleaseFindSearch();
  // The frame and page view as the find and spelling rules see them.
  FoundTextHost& FindHost() const;
  CLinkDialog& Link();
  // Shows Link Properties for `link` of the page shown (null: a new link
  // between the two scroll points); its OK replaces the link or makes the
  // new one.
  void EditLink(AnnotItem* link, ViewPoint first, ViewPoint second);

 private:
  class FindHostOfFrame;
  // Link Properties closed: OK replaces the link being edited by one of the
  // dialog's choice, or makes the new link, leading where the view shows
  // now; Cancel leaves it; the view shows the page again.
  void LinkClosed(bool accepted);

  CMainFrame& frame_;
  std::unique_ptr<FindHostOfFrame> findHost_;
  CFindRepDialog* find_ = nullptr;
  CLinkDialog* link_ = nullptr;
  AnnotItem* editedLink_ = nullptr;  // none: a new link
  int editedPage_ = 0;               // the page it lies on (from 0)
  FPRect editedRect_{};              // a new link's rectangle (upright page space)
};
