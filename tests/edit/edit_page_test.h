#pragma once
// Editing tests over one page of a hand-made document: the document opened
// with its selection, the page loaded and read, and, like a page the view
// has shown, prepared by the renderer (gradients expanded, clip tree built).
#include <memory>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "edit/select/select_record.h"
#include "edit/undo/undo.h"
#include "support/pdf_builder.h"

namespace folvo::test {

// Three filled squares of 20 points side by side along y = 10.
constexpr const char* kThreeSquares = "0 g 10 10 20 20 re f 40 10 20 20 re f 70 10 20 20 re f\n";

struct UndoInfoFree {
  void operator()(FPUndoInfo* info) const { fpUndoInfoFree(info); }
};
using InfoPtr = std::unique_ptr<FPUndoInfo, UndoInfoFree>;

class EditPageTest : public OpenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the one page of `builder` (see parsePageBuilder) and reads it,
  // closing the document opened before.
  void load(const PdfBuilder& builder);
  // A page of 200 x 100 points whose content stream is `content`.
  void loadContent(const std::string& content, const std::string& resources = "<< >>");

  // Renders the page into one pixel, as showing it would: 0 or the error.
  int prepare();

  // The page's nodes in list order.
  std::vector<VisObj*> nodes() const;
  // The node of `kind` numbered `index` (from 0) in list order, or null.
  VisObj* nth(int kind, int index = 0) const;

  // Clicks at (x, y): the result fpSelectAtPoint reports.
  int click(float x, float y);

  FPSelect* select() const { return doc->select; }

  FPDoc* doc = nullptr;
  FPPage* page = nullptr;

 private:
  OpenDocPtr owned_;
};

}  // namespace folvo::test
