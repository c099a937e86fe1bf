// The story scheme over a real page's galleys: each role macro writes the
// items of its role in the quantity its modifier allows, the counts of the
// scheme's references starting again for each application.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "export/roles/entity.h"
#include "export/roles/proforma.h"
#include "export/roles/scheme.h"
#include "export/sinks/mem_nozzle.h"
#include "export/textstyle/encodings.h"
#include "export_record.h"
#include "job/export_job_fixture.h"

namespace folvo::test {
namespace {

class StoryScheme : public ExportJobTest {};

TEST_F(StoryScheme, RolesWriteTheirItemsAndCountsStartAgain) {
  ExportJob job = textJob(writePdf({{{"first galley words", 72, 700}, {"second galley words", 72, 400}}}));
  job.type = kExportHtml32;
  ASSERT_EQ(exportJobStart(&job, kExportPageMode), 0) << trvGetErrorMsg();
  TRVPage* page = trvDocGetPage(job.layoutDoc, 0);
  int count = 0;
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  ASSERT_EQ(count, 2);
  ASSERT_EQ(trvAddDItems(galleys, count), 0);
  // A role macro writes a chain of galleys as one item.
  int chains = 0;
  for (int i = 0; i < count; ++i) chains += galleys[i]->galley.chainPrev ? 0 : 1;
  std::free(galleys);
  Scheme* text = schemeFind(proFormaGetScheme(0), entityFindByName("Text"));
  ASSERT_TRUE(text);
  text->count = 5;  // left by an earlier story
  for (int run = 0; run < 2; ++run) {
    CollectedOutput output;
    ASSERT_EQ(output.code(), 0);
    ASSERT_EQ(trvDocApplyProForma(job.layoutDoc, 0, job.style), 0) << trvGetErrorMsg();
    int length = 0;
    const std::string written = utf8(taken(output.take(&length)));
    EXPECT_NE(written.find("first galley words"), std::string::npos) << written;
    EXPECT_LT(written.find("first galley words"), written.find("second galley words")) << written;
    EXPECT_EQ(text->count, chains) << "every chain of Text galleys, counted from 0 again";
  }
  trvClearDItems();
  exportJobEnd(&job);
  freeEncodings(&job);
}

}  // namespace
}  // namespace folvo::test
