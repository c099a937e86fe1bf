#pragma once
// One-page documents whose page names its /Contents, opened and with the
// page loaded, for tests of reading whole pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/content/vis_obj.h"
#include "list_nodes.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace folvo::test {

class PageParseTest : public OpenTest {
 protected:
  // Opens the document and loads its first page.
  void load(const PdfBuilder& builder) {
    owned_ = open(builder.build());
    ASSERT_NE(owned_, nullptr) << trvGetErrorMsg();
    doc = owned_.get();
    page = fpDocGetPage(doc, 0);
    ASSERT_NE(page, nullptr) << trvGetErrorMsg();
  }

  // A page whose /Contents is the one stream `content`.
  void loadContent(const std::string& content, const std::string& resources = "<< >>") {
    load(parsePageBuilder("10 0 R", resources).stream(10, "<< >>", content));
  }

  void TearDown() override {
    owned_.reset();
    OpenTest::TearDown();
  }

  std::vector<int> kinds() const { return listKinds(page); }
  std::vector<VisObj*> nodes() const { return listNodes(page); }

  FPDoc* doc = nullptr;
  FPPage* page = nullptr;

 private:
  OpenDocPtr owned_;
};

}  // namespace folvo::test
