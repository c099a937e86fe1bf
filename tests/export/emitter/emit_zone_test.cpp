// Writing a zone of an analysed page: a chained galley is read right after
// the galley it continues, and each galley is then written on its own,
// unless the document keeps its articles' order.
#include "export/emitter/emitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/services/analysis_services.h"
#include "core/base/nozzle.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/open_test_support.h"
#include "export/outmap/export_output_map.h"
#include "export/services/export_services.h"
#include "export/sinks/mem_nozzle.h"
#include "export_record.h"
#include "find/find_fixture.h"

namespace folvo::test {
namespace {

class EmitZone : public LayoutDocTest {
 protected:
  void TearDown() override {
    layout_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }

  // The words of a page with three blocks, read down the left column and
  // then the right one, after chaining the first to the right column's.
  std::string chainedPageText(uint32_t docFlags) {
    pdf_ = open(findPages({"BT /F1 12 Tf 10 80 Td (Alpha) Tj ET\n"
                           "BT /F1 12 Tf 10 10 Td (Beta) Tj ET\n"
                           "BT /F1 12 Tf 130 80 Td (Gamma) Tj ET\n"}));
    layout_.reset(pdf_ ? trvDocCreate(nullptr, 0, pdf_.get()) : nullptr);
    if (!layout_) return "no layout document";
    layout_->flags = (layout_->flags & ~kDocDehyphenation) | docFlags;  // no input map here
    TRVPage* page = trvDocGetPage(layout_.get(), 0);
    int count = 0;
    DItem** galleys = page ? trvPageGetGalleys(page, nullptr, &count) : nullptr;
    if (count != 3) {
      std::free(galleys);
      return "galleys: " + std::to_string(count);
    }
    DItem* right = nullptr;  // Gamma; first_ is Alpha, above Beta
    for (int i = 0; i < count; ++i) {
      DItem* galley = galleys[i];
      // The analysis' own chain (Alpha to Beta below it) gives way to the test's.
      galley->galley.chainNext = galley->galley.chainPrev = nullptr;
      if (galley->rect.left > 100) right = galley;
      else if (!first_ || galley->rect.top > first_->rect.top) first_ = galley;
    }
    std::free(galleys);
    if (!right || !first_) return "no right column";
    first_->galley.chainNext = right;
    right->galley.chainPrev = first_;
    if (identifyGalleyChains(page) != 0) return "no chain heads";
    StylePtr style(trvStyleCreate());
    trvStyleSetMarkupOn(style.get(), 0);  // the order alone, without the default markup
    MapPtr map(createExportOutputMap(kExportMapHtmlEntities));
    trvStyleSetOutputMap(style.get(), map.get());
    Nozzle* sink = trvMemNozzleCreate(1);
    if (trvNozzlePush(sink) != 0) return "no sink";
    const int rc = emitZone(page, style.get(), 0, 0);
    int length = 0;
    const std::string text = utf8(taken(trvMemNozzleGetText(sink, &length)));
    trvNozzlePop();
    return rc ? "error " + std::to_string(rc) : text;
  }

  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
  DItem* first_ = nullptr;
};

TEST_F(EmitZone, AChainedGalleyIsReadAfterTheOneItContinues) {
  EXPECT_EQ(chainedPageText(0), "Alpha\nGamma\nBeta\n");
  ASSERT_NE(first_, nullptr);
  EXPECT_EQ(first_->galley.chainNext, nullptr) << "written on its own";
}

TEST_F(EmitZone, ArticleSortingKeepsTheChains) {
  EXPECT_EQ(chainedPageText(kDocArticleSorting), "Alpha\nGamma\nBeta\n");
  ASSERT_NE(first_, nullptr);
  EXPECT_NE(first_->galley.chainNext, nullptr);
}

}  // namespace
}  // namespace folvo::test
