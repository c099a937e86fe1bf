/*
 * Takes a test from a hand-made document to a loaded page that can be clicked, rendered and
 * searched for nodes. load() must come before the other helpers, which go through the doc and page
 * it fills. The fixture holds one counted reference in page, while doc merely points at what
 * owned_ owns.
 */
#include "edit_page_test.h"

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/page/page_display.h"
#include "edit/engine/edit_prepare.h"
#include "edit/select/select.h"

namespace folvo::test {

void EditPageTest::SetUp() {
  OpenTest::SetUp();
  if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
  trvClearError();
}

void EditPageTest::TearDown() {
  fpPageRelease(page);
  page = nullptr;
  owned_.reset();
  OpenTest::TearDown();
}

void EditPageTest::load(const PdfBuilder& builder) {
  // The page is released before the document it came from. Clearing the pointer matters because a
  // failed ASSERT below returns early, and TearDown then releases page again.
  fpPageRelease(page);
  page = nullptr;
  owned_.reset();
  owned_ = open(builder.build());
  ASSERT_NE(owned_, nullptr) << trvGetErrorMsg();
  doc = owned_.get();
  ASSERT_NE(doc->select, nullptr);
  page = fpDocGetPage(doc, 0);
  ASSERT_NE(page, nullptr) << trvGetErrorMsg();
  int error = 0;
  fpPageGetVisList(page, &error);
  ASSERT_EQ(error, 0) << trvGetErrorMsg();
}

void EditPageTest::loadContent(const std::string& content, const std::string& resources) {
  load(parsePageBuilder("10 0 R", resources).stream(10, "<< >>", content));
}

int EditPageTest::prepare() { return fpEditPreparePage(doc, page, (dir_ / "prepare.raw").string().c_str()); }

std::vector<VisObj*> EditPageTest::nodes() const {
  std::vector<VisObj*> all;
  for (VisObj* node = page->listHead.next; node; node = node->next) all.push_back(node);
  return all;
}

VisObj* EditPageTest::nth(int kind, int index) const {
  // index is counted down only on nodes of the wanted kind, so nth(kind, 1) passes over one match
  // and returns the second.
  for (VisObj* node = page->listHead.next; node; node = node->next)
    if (node->kind == kind && index-- == 0) return node;
  return nullptr;
}

int EditPageTest::click(float x, float y) {
  const FPPoint point = {x, y};
  int result = -1;
  EXPECT_EQ(fpSelectAtPoint(select(), 0, &point, &result), 0) << trvGetErrorMsg();
  return result;
}

}  // namespace folvo::test
