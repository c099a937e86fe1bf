#pragma once
// The frame and page view as the find and spelling rules see them.
#include <cstdint>
#include <string>

#include "core/geometry/geometry_types.h"

struct TLine;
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
  // The found text made the Text tool's selection (so that typing replaces
  // it); false where the view cannot, the mark of ShowMatch then showing it.
  virtual bool SelectFoundText(TLSelect* found) {
    (void)found;
    return false;
  }
  // Whether the user moved the text caret since the last match: the search
  // then starts again from the caret.
  virtual bool TextMovedSinceFind() const { return false; }
  // Where a new search starts on the page shown: the text caret, or false
  // without one (the page's top). The range Current Story searches the
  // caret's story.
  virtual bool TextSearchStart(TLine** line, int32_t* index) const {
    (void)line, (void)index;
    return false;
  }
  // A block picked in the Connect Text Blocks mode becomes the Text
  // tool's caret (the Text mode chosen), where a new search starts.
  virtual void EditPickedBlock() {}
  // The Text tool's selection of at least one character, as a new record
  // the caller frees; null without one. The range Selected Text Only
  // searches it.
  virtual TLSelect* TextSelection() const { return nullptr; }
  // Whether the document lets its text be changed.
  virtual bool MayEdit() const { return true; }
  // The status line (progress, the replacement counter).
  virtual void SetStatus(const std::string& text) { (void)text; }
};


// The box of the found text's lines on its page (upright page space):
// the union of its line boxes, empty when none lies on the page.
FPRect foundTextBox(TLSelect* found, int32_t page);
