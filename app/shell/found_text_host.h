#pragma once
// The frame and page view as the find and spelling rules see them.
#include <cstdint>
#include <string>

#include "core/geometry/geometry_types.h"

struct TLSelect;
struct TRVDoc;

class FoundTextHost {
 public:
  virtual ~FoundTextHost() = default;
  // The open document's layout document, or null.
  virtual TRVDoc* GetLayoutDoc() = 0;
  // The page shown (from 0).
  virtual int GetPageNumber() const = 0;
  // The found text: its page (from 0) is shown with the box (upright page
  // space) marked; `page` -1 takes the mark away.
  virtual void ShowMatch(int page, const FPRect& box) = 0;
  virtual void SetModified() = 0;
  // Whether the document lets its text be changed.
  virtual bool MayEdit() const { return true; }
  // The status line (progress, the replacement counter).
  virtual void SetStatus(const std::string& text) { (void)text; }
};


// The box of the found text's lines on its page (upright page space):
// the union of its line boxes, empty when none lies on the page.
FPRect foundTextBox(TLSelect* found, int32_t page);
