// The article pass of Export Articles: every article thread of the
// document written in the order its beads lead, into one file or a file
// per article, each article between the job's article texts, with the
// pictures the thread holds. What the pass wrote appears only when the
// whole pass succeeded.
#include <cstdlib>
#include <string>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "doc/threads/thread.h"
#include "export/emitter/emitter.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/job/export_run.h"
#include "export/job/export_sections.h"
#include "export/job/page_file_names.h"
#include "export/job/whole_file.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"
#include "export/threads/thread_items.h"

namespace {

// An article text of the job expanded in document scope (the current
// thread's macros) and written.
int writeArticleText(ExportJob* job, const char* text) {
  if (!text || !*text) return 0;
  int length = 0;
  ScopedFree<char16_t> expanded(trvDocExpandTextC(job->layoutDoc, job->style, text, &length));
  if (!expanded) return trvGetError();
  return writeToSinks(job->style->outputMap, expanded.get(), 0);
}

// The thread's pictures written as files (before its text names them).
int writeThreadPictures(ExportJob* job, int32_t index, float share) {
  int32_t count = 0;
  DItem** pictures = trvDocGetThreadImages(job->layoutDoc, index, &count);
  if (!pictures) return trvGetError();
  const int rc = exportPictures(job, pictures, count, share);
  std::free(pictures);
  return rc;
}

// The thread's items in bead order, each written once.
int writeThreadItems(ExportJob* job, int32_t index) {
  TRVDoc* doc = job->layoutDoc;
  const FPObj* thread = fpDocGetThread(doc->pdf, index);
  if (!thread) return trvGetError();
  ThreadItems items;
  Ravlin* record = trvGetRavlin();
  record->writingThread = 1;
  int rc = gatherThreadItems(fpThreadGetFirstBead(thread), doc, &items);
  record->writingThread = 0;
  for (std::size_t i = 0; rc == 0 && i < items.size(); ++i)
    if (!items[i]->written) rc = outputDItem(items[i], job->style, 0);
  return rc;
}

int writeArticle(ExportJob* job, int32_t index) {
  if (int rc = writeArticleText(job, job->articleHead)) return rc;
  if (int rc = writeThreadItems(job, index)) return rc;
  return writeArticleText(job, job->articleTail);
}

int writeArticleFile(ExportJob* job, int32_t index) {
  WholeFile file(job, makeArticleFileName(job, index));
  if (!file.open()) return trvGetError();
  int rc = writeJobSection(job, nullptr, kSectionDocument, 1);
  if (rc == 0) rc = writeArticle(job, index);
  if (rc == 0) rc = writeJobSection(job, nullptr, kSectionDocument, 0);
  if (rc == 0) rc = file.commit();
  return rc;
}

// An article's failure names the article.
int articleFailed(int32_t index, int rc) {
  if (rc == kErrUserCancel) return rc;
  const std::string message = trvGetErrorMsg();
  return trvSetError(rc, "Article %d: %s", index + 1, message.c_str());
}

int exportArticle(ExportJob* job, int32_t index, float share) {
  TRVDoc* doc = job->layoutDoc;
  doc->currentThread = index;
  if (trvProgressMessage(job->progress, 0, "Outputting article...%d", index + 1)) return kErrUserCancel;
  const float pictureShare = job->picturesOn ? share / 2 : 0;
  int rc = job->picturesOn ? writeThreadPictures(job, index, pictureShare) : 0;
  if (rc == 0 && job->textOn) rc = isFilePerArticle(job) ? writeArticleFile(job, index) : writeArticle(job, index);
  trvDocFreePages(doc);
  if (rc == 0 && trvProgressAdvance(job->progress, share - pictureShare)) rc = kErrUserCancel;
  return rc ? articleFailed(index, rc) : 0;
}

int writeArticles(ExportJob* job, int32_t threads) {
  const float share = job->totalShare / static_cast<float>(threads);
  for (int32_t index = 0; index < threads; ++index)
    if (int rc = exportArticle(job, index, share)) return rc;
  return 0;
}

int writeArticlesFile(ExportJob* job, int32_t threads) {
  WholeFile file(job, jobFilePath(job));
  if (!file.open()) return trvGetError();
  int rc = writeJobSection(job, nullptr, kSectionDocument, 1);
  if (rc == 0) rc = writeArticles(job, threads);
  job->layoutDoc->currentThread = -1;
  if (rc == 0) rc = writeJobSection(job, nullptr, kSectionDocument, 0);
  if (rc == 0) rc = file.commit();
  return rc;
}

}  // namespace

int exportArticles(ExportJob* job) {
  const int32_t threads = trvDocGetThreadCount(job->layoutDoc);
  if (threads <= 0) return trvSetError(kErrDoesNotExist, "The document has no article threads");
  int rc = job->textOn && !isFilePerArticle(job) ? writeArticlesFile(job, threads) : writeArticles(job, threads);
  if (rc == 0 && exportFormat(job->type).finishPass) rc = exportFormat(job->type).finishPass(job);
  if (rc == 0) rc = finishMultiPageTiff(job);
  return rc;
}
