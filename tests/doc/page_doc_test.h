#pragma once
// Tests over one page of a hand-made document: the document opened from a
// builder and one of its pages held until the test ends.
#include "doc/page/page.h"
#include "save_test_support.h"

namespace folvo::test {

class PageDocTest : public SaveTest {
 protected:
  // Opens the document and holds page `index`; the document, or null.
  FPDoc* load(const PdfBuilder& builder, int32_t index = 0) {
    release();
    doc_ = open(builder.build());
    EXPECT_NE(doc_, nullptr) << trvGetErrorMsg();
    page_ = doc_ ? fpDocGetPage(doc_.get(), index) : nullptr;
    return doc_.get();
  }

  void release() {
    fpPageRelease(page_);
    page_ = nullptr;
  }

  void TearDown() override {
    release();
    doc_.reset();
    SaveTest::TearDown();
  }

  OpenDocPtr doc_;
  FPPage* page_ = nullptr;
};

}  // namespace folvo::test
