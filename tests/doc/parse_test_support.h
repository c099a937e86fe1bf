#pragma once
// One-page documents whose page names its /Contents, opened and with the
// page loaded, for tests of reading whole pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_status.h"
#include "doc/page.h"
#include "doc/page_parse.h"
#include "doc/vis_obj.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace folvo::test {

// Catalog 1, page tree 2, page 3 with MediaBox [0 0 200 100], /Resources 4
// (`resources`) and the `contents` entry text (empty: none); streams and
// other objects from 10 on are the caller's.
inline PdfBuilder parsePageBuilder(const std::string& contents, const std::string& resources = "<< >>") {
  PdfBuilder builder;
  std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R";
  if (!contents.empty()) page += " /Contents " + contents;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, page + " >>")
      .object(4, resources)
      .trailer("/Root 1 0 R");
  return builder;
}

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

  std::vector<int> kinds() const {
    std::vector<int> list;
    for (const VisObj* node = page->listHead.next; node; node = node->next) list.push_back(node->kind);
    return list;
  }

  std::vector<VisObj*> nodes() const {
    std::vector<VisObj*> list;
    for (VisObj* node = page->listHead.next; node; node = node->next) list.push_back(node);
    return list;
  }

  FPDoc* doc = nullptr;
  FPPage* page = nullptr;

 private:
  OpenDocPtr owned_;
};

}  // namespace folvo::test
