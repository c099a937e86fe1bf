#pragma once
// The page record the view shows, held by one reference from the moment it
// is shown until another page (or none) is. The document's object selection
// names display nodes of the page it was made on, and an unchanged page's
// nodes go with its record: the selection therefore ends before the page is
// let go, so that nothing (the menus' enabling, the tools) reads a node of
// a page that is no longer held.
#include "doc/page/page_record.h"

class ShownPage {
 public:
  ShownPage() = default;
  ~ShownPage() { Release(); }
  ShownPage(const ShownPage&) = delete;
  ShownPage& operator=(const ShownPage&) = delete;

  // The page held, or null.
  FPPage* Get() const { return page_; }
  // Holds page `index` (from 0) of `doc`, letting go of the page held
  // before; none for a negative index or no document. Nothing changes when
  // that page is held already. True when the page held changed.
  bool Show(FPDoc* doc, int index);
  // Ends the selection and lets go of the page held (nothing without one).
  void Release();

 private:
  FPPage* page_ = nullptr;
};
