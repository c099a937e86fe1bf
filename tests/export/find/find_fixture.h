#pragma once
// Hand-made documents for the find tests: pages of 200 x 100 points, each
// with its own content stream, in Helvetica (F1) and a Helvetica with a
// subset tag whose code 1 is the fi ligature (F4).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/open_test_support.h"
#include "export/find/find.h"
#include "export/services/export_services.h"
#include "support/pdf_builder.h"

namespace folvo::test {

struct LayoutFree {
  void operator()(TRVDoc* doc) const { trvDocFree(doc); }
};

struct FindFree {
  void operator()(TRVFind* find) const { trvFindFree(find); }
};

// Tests over layout documents: the export, analysis and document toolkits
// joined and the engine started.
class LayoutDocTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    ASSERT_EQ(trvExportJoinToolkit(), 0);
    ASSERT_EQ(trvAnalysisJoinToolkit(), 0);
    ASSERT_EQ(trvDocJoinToolkit(), 0);
    ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0);
  }
  void TearDown() override {
    ravlinTerm();
    OpenTest::TearDown();
  }
};

// A layout document over a document opened from bytes, both freed before
// the engine stops.
class LayoutOfBytesTest : public LayoutDocTest {
 protected:
  void TearDown() override {
    layout_.reset();
    pdf_.reset();
    LayoutDocTest::TearDown();
  }
  TRVDoc* layout(const std::string& bytes) {
    pdf_ = open(bytes);
    layout_.reset(pdf_ ? trvDocCreate(nullptr, 0, pdf_.get()) : nullptr);
    return layout_.get();
  }
  OpenDocPtr pdf_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
};

inline std::string findPages(const std::vector<std::string>& contents) {
  PdfBuilder builder;
  std::string kids;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const int page = 10 + 2 * static_cast<int>(i);
    kids += std::to_string(page) + " 0 R ";
    builder.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R /Contents " +
                             std::to_string(page + 1) + " 0 R >>");
    builder.stream(page + 1, "<< >>", contents[i]);
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>")
      .object(4,
              "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
              "/F4 << /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Helvetica "
              "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [1 /fi] >> >> >> >>")
      .trailer("/Root 1 0 R");
  return builder.build();
}

// A content stream showing `text` at (x, 50).
inline std::string findShown(const std::string& text, float size = 12, const char* font = "F1", float x = 10) {
  return "BT /" + std::string(font) + " " + std::to_string(size) + " Tf " + std::to_string(x) + " 50 Td (" + text +
         ") Tj ET\n";
}

}  // namespace folvo::test
