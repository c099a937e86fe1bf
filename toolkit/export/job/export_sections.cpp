/*
 * Looks up a section's template in the job's style, expands it in the scope of the page or the
 * document, and sends the result to the output map's sinks.
 */
#include "export/job/export_sections.h"

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "export/job/export_job.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

int writeJobSection(ExportJob* job, TRVPage* page, int section, int opening) {
  const char16_t* text = trvStyleGetSectionText(job->style, section, opening);
  // An empty template counts as success and writes nothing.
  if (!*text) return 0;
  TRVDoc* doc = job->layoutDoc;
  // The document's current page is put back after the expansion, even a failed one.
  const int32_t current = doc->currentPage;
  int length = 0;
  ScopedFree<char16_t> expanded(page ? trvPageExpandText(page, job->style, text, &length)
                         : trvDocExpandText(doc, job->style, text, &length));
  doc->currentPage = current;
  if (!expanded) return trvGetError();
  return writeToSinks(job->style->outputMap, expanded.get(), 0);
}
