#pragma once
// A one-page document written from text with a page record loaded from it,
// for tests that run content on the page and read back its display list.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/parser/interp_stacks.h"
#include "doc/content/content_run.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page.h"
#include "doc/content/vis_obj.h"
#include "list_nodes.h"
#include "open_test_support.h"
#include "support/interp_helpers.h"
#include "support/pdf_builder.h"

namespace folvo::test {

// Catalog 1, page tree 2 and page 3, whose /Resources is object 4 with the
// text `resources`; the page's MediaBox is [0 0 200 100].
inline PdfBuilder contentPageBuilder(const std::string& resources) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R >>")
      .object(4, resources)
      .trailer("/Root 1 0 R");
  return builder;
}

// One XObject of a test page: the name it has in the page's /XObject
// resources, and its stream dictionary and data; `plain` makes it an object
// of the dictionary text alone.
struct XObjectEntry {
  const char* name;
  std::string dict;
  std::string data;
  bool plain = false;
};

// The page of contentPageBuilder whose /XObject resources name `entries` as
// objects 10, 11, ... in their order; `otherResources` follow /XObject in
// the resources dictionary.
inline PdfBuilder xobjectPageBuilder(const std::vector<XObjectEntry>& entries, const std::string& otherResources = "") {
  std::string names;
  for (std::size_t i = 0; i < entries.size(); ++i) names += "/" + std::string(entries[i].name) + " " + std::to_string(10 + i) + " 0 R ";
  PdfBuilder builder = contentPageBuilder("<< /XObject << " + names + ">> " + otherResources + ">>");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int number = static_cast<int>(10 + i);
    if (entries[i].plain) {
      builder.object(number, entries[i].dict);
    } else {
      builder.stream(number, entries[i].dict, entries[i].data);
    }
  }
  return builder;
}

class ContentTest : public OpenTest {
 protected:
  // Opens the document and loads page 3 with a fresh graphics state.
  void load(const PdfBuilder& builder) {
    owned_ = open(builder.build());
    ASSERT_NE(owned_, nullptr) << trvGetErrorMsg();
    doc = owned_.get();
    FPObj* pageObject = fpDocGetObj(doc, fpObjKeyMake(3, 0));
    ASSERT_NE(pageObject, nullptr);
    page = fpPageFromDict(doc, pageObject->v.dict, 0);
    ASSERT_NE(page, nullptr) << trvGetErrorMsg();
    fpvGStateInit(&page->gstate, nullptr);
    doc->currentPage = page;
  }

  void loadResources(const std::string& resources) { load(contentPageBuilder(resources)); }

  void TearDown() override {
    // A run that stops inside a text object leaves the page's chain current.
    if (doc) doc->currentChain = doc->mainChain;
    fpPageFree(page);
    owned_.reset();
    OpenTest::TearDown();
  }

  // Runs `content` on the page; the run's result.
  int run(std::string_view content) {
    TextFile file(doc, content);
    fpOpStackClear(doc);
    trvClearError();
    return fpInterpRunStream(page, file.stream());
  }

  std::vector<VisObj*> nodes() const { return listNodes(page); }
  std::vector<int> kinds() const { return listKinds(page); }

  // The paint codes of the path nodes, in list order.
  std::vector<int> paintCodes() const {
    std::vector<int> list;
    for (const VisObj* node : nodes()) {
      if (node->kind == kVisPath) list.push_back(fpVisPath(node)->paintCode);
    }
    return list;
  }

  std::vector<VisPath*> paths() const {
    std::vector<VisPath*> list;
    for (VisObj* node : nodes()) {
      if (node->kind == kVisPath) list.push_back(fpVisPath(node));
    }
    return list;
  }

  FPDoc* doc = nullptr;
  FPPage* page = nullptr;

 private:
  OpenDocPtr owned_;
};

}  // namespace folvo::test
