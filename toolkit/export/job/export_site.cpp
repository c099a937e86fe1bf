/*
 * Builds the HTML that ties the page files together, as templates that the toolkit expands before
 * they reach the output sinks. A navigation bar goes to whatever sinks are current, while the
 * frameset index opens its own file first and commits it afterwards. Both pass through
 * writeExpanded, so file names and labels are made literal beforehand and only the intended
 * fields, such as [TITLE], are expanded.
 */
#include "export/job/export_site.h"

#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/path_utils.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "export/htmlstyle/html_pieces.h"
#include "export/job/whole_file.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/page_file_names.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "export/sinks/file_nozzle.h"
#include "export/sinks/nozzle_write.h"

namespace {

// Text of the user's (a label) inside a template: its brackets literal.
std::string literal(const std::string& text) { return templateLiteral(text); }

// A null label, or one that fails to convert, gives an empty string, which makes barTemplate drop
// that link.
std::string labelText(const char16_t* label) {
  ScopedFree<char> utf8(label ? istrtoUTF8Alloc(label) : nullptr);
  return utf8 ? utf8.get() : "";
}

std::string barLink(const ExportJob* job, int32_t page, const std::string& label, const char* before, const char* after) {
  return std::string(before) + "<A HREF=\"" + literal(fileLink(pageFileName(job, page))) + "\">" + literal(label) +
         "</a>" + after;
}

// The bar's text as a template of the page's scope.
std::string barTemplate(int32_t page, const ExportJob* job, bool top) {
  // The same flag picks the opening and the closing markup, so the tags stay paired.
  const bool positioned = exportFormat(job->type).layout == kLayoutPositioned && job->layout;
  std::string bar = positioned ? crlf(top ? "<DIV ALIGN=\"center\">\n<H5>" : "<DIV ALIGN=\"center\" ID=\"navSel\">\n<H5>")
                               : "<CENTER><SMALL>";
  const std::string previous = labelText(job->prevLabel), first = labelText(job->firstLabel),
                    next = labelText(job->nextLabel);
  // With pages 0 to 2 and all labels set, page 1 links to 0, 0 and 2; page 0 has no previous link
  // but still links to itself as the first, and page 2 has no next link.
  if (page > job->firstPage && !previous.empty()) bar += barLink(job, page - 1, previous, "", " &nbsp; \r\n");
  if (!first.empty()) bar += barLink(job, job->firstPage, first, "", "\r\n");
  if (page < job->lastPage && !next.empty()) bar += barLink(job, page + 1, next, " &nbsp; ", "\r\n");
  return bar + (positioned ? "</H5>\r\n</DIV>\r\n" : "</SMALL></CENTER>\r\n");
}

int writeExpanded(ExportJob* job, TRVPage* page, const std::string& text) {
  TRVDoc* doc = job->layoutDoc;
  // The current page is saved here and restored before the error check, so a failed expansion
  // leaves it unchanged too.
  const int32_t current = doc->currentPage;
  int length = 0;
  ScopedFree<char16_t> expanded(page ? trvPageExpandTextC(page, job->style, text.c_str(), &length)
                         : trvDocExpandTextC(doc, job->style, text.c_str(), &length));
  doc->currentPage = current;
  trvSetActiveDoc(doc);
  if (!expanded) return trvGetError();
  return writeToSinks(job->style->outputMap, expanded.get(), 0);
}

// The right frame's file: the first page file, or the single file.
std::string rightFrame(const ExportJob* job) {
  // With a file per page the frame starts at the first page of the job's range, which need not be
  // page 0.
  if (isFilePerPage(job)) return pageFileName(job, job->firstPage);
  return job->fileName;
}

// Shared by the writer and framesetIndexPath, so the path is empty whenever the writer would do
// nothing.
bool writesFrameset(const ExportJob* job) {
  const ExportFormat& format = exportFormat(job->type);
  return job->frames && format.html && format.type != kExportSimpleHtml;
}

}  // namespace

int writeNavigationBar(int32_t page, ExportJob* job, int top) {
  // The job's current page serves as scope only if it is the page asked for; otherwise the text
  // expands in the document's scope.
  TRVPage* layoutPage = job->currentPage && job->currentPage->index == page ? job->currentPage : nullptr;
  return writeExpanded(job, layoutPage, barTemplate(page, job, top != 0));
}

int writeFramesetIndex(ExportJob* job) {
  if (!writesFrameset(job)) return 0;
  std::string cover, index, bookmarks;
  makeSiteFileNames(job, &cover, &index, &bookmarks);
  const std::string frameset = crlf("<HTML>\n<TITLE>[TITLE]</TITLE>\n<FRAMESET COLS=\"30%, 70%\">\n\t<FRAME NAME=\"left\" SRC=\"" +
                                    literal(fileLink(bookmarks)) + "\">\n\t<FRAME NAME=\"right\" SRC=\"" +
                                    literal(fileLink(rightFrame(job))) + "\">\n</FRAMESET>\n</HTML>");
  WholeFile file(job, framesetIndexPath(job));
  if (!file.open()) return trvGetError();
  int rc = writeExpanded(job, nullptr, frameset);
  // The file is committed only after a successful write; otherwise the write's error is returned.
  if (rc == 0) rc = file.commit();
  return rc;
}

std::string framesetIndexPath(const ExportJob* job) {
  if (!writesFrameset(job)) return "";
  std::string cover, index, bookmarks;
  makeSiteFileNames(job, &cover, &index, &bookmarks);
  return jobFolderPath(job, index);
}
