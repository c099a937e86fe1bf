// Exports of the document the user holds open: every type, with and without
// layout and as full-page pictures, run over the open document (not a file)
// while its first page is held in memory with an edit on it. The page keeps
// every node and mark it had, and the document saved afterwards reads, page
// by page, as its source does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/services/analysis_services.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/write/save.h"
#include "edit/arrange/select_arrange.h"
#include "edit/engine/edit_engine.h"
#include "export/job/export_formats.h"
#include "export/services/export_services.h"
#include "export/textstyle/encodings.h"
#include "export_job_fixture.h"
#include "support/page_oracle.h"
#include "support/typewriter_paper.h"

namespace folvo::test {
namespace {

// A node of the held page and the marks it carries.
struct HeldNode {
  const VisObj* node;
  uint8_t excluded;
  uint8_t hidden;
  bool operator==(const HeldNode&) const = default;
};

std::vector<HeldNode> heldNodes(FPPage* page) {
  std::vector<HeldNode> nodes;
  for (VisObj* n = fpPageGetVisList(page, nullptr); n; n = n->next) nodes.push_back({n, n->excluded, n->hidden});
  return nodes;
}

struct HeldForm {
  int type;
  int layout;
  int imagesOnly;
};

std::string formName(const HeldForm& form) {
  return std::string(exportFormat(form.type).name) + (form.layout ? " with layout" : "") +
         (form.imagesOnly ? " as full-page pictures" : "");
}

class ExportHeldPageTest : public ExportJobTest {
 protected:
  ExportJob heldJob(FPDoc* doc, const HeldForm& form, const std::filesystem::path& folder) {
    ExportJob job = textJob(scratch_ / "paper.pdf", std::string("out") + exportFormat(form.type).extension);
    job.sourcePath = nullptr;
    job.sourceDoc = doc;
    job.type = form.type;
    job.layout = form.layout;
    job.imagesOnly = form.imagesOnly;
    job.lastPage = 1;
    job.picturesOn = 1;
    job.pictureKind = kPictureKindPng;
    std::filesystem::create_directories(folder);
    std::snprintf(job.folder, sizeof job.folder, "%s", folder.c_str());
    return job;
  }
};

TEST_F(ExportHeldPageTest, AnExportLeavesTheHeldPageAsItWas) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "needs poppler";
  const std::filesystem::path source = writeTypewriterPaper(scratch_ / "paper.pdf");
  const auto sourceText = pageTexts(source);
  ASSERT_TRUE(sourceText && sourceText->size() == 2u);
  ASSERT_NE((*sourceText)[0].find("{ada,byron}@uni.example"), std::string::npos) << (*sourceText)[0];
  // The toolkit runs as in the program, with its editing engine: the
  // document is open before the exports start.
  ASSERT_EQ(fpEditAddEngineParts(), 0);
  ASSERT_EQ(trvExportJoinToolkit() || trvAnalysisJoinToolkit() || trvDocJoinToolkit(), 0);
  ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0);
  OpenDocPtr doc(fpDocOpen(source.c_str()));
  ASSERT_TRUE(doc) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_TRUE(page && fpPageGetVisList(page, nullptr));
  // Any edit makes the page one the save writes anew from what is held.
  const FPRect rect = {760, 150, 745, 460};
  const ShapeTool tool = {1, {}, {}};
  ASSERT_NE(fpSelectAddRect(page, &rect, &tool, "add rectangle"), nullptr) << trvGetErrorMsg();
  const std::vector<HeldNode> held = heldNodes(page);
  std::vector<HeldForm> forms;
  for (int type = 0; type < kExportTypeCount; ++type)
    if (exportFormatBuilt(type))
      for (int layout = 0; layout <= 1; ++layout) forms.push_back({type, layout, 0});
  forms.push_back({kExportHtml32, 0, 1});
  int run = 0;
  for (const HeldForm& form : forms) {
    SCOPED_TRACE(formName(form));
    ExportJob job = heldJob(doc.get(), form, scratch_ / ("run" + std::to_string(++run)));
    EXPECT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    EXPECT_TRUE(heldNodes(page) == held) << "the held page's nodes and marks changed";
  }
  const std::filesystem::path saved = scratch_ / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  fpPageRelease(page);
  doc.reset();
  const auto savedText = pageTexts(saved);
  ASSERT_TRUE(savedText);
  EXPECT_EQ(*savedText, *sourceText);
}

}  // namespace
}  // namespace folvo::test
