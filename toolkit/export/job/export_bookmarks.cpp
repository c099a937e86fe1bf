/*
 * Writes the list of a document's bookmarks, inside the job's single output or as a page of its
 * own in a site. The document's own bookmarks are written by writeJobBookmarks. A document without
 * any gets a list made from its headings, which are known only once pages are analysed: a
 * single-file job analyses them first, while a job with page files or frames leaves the list to
 * writeJobBookmarksAfter. For the time the list is made, the style borrows another link text.
 */
#include "export/job/export_bookmarks.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_formats.h"
#include "export/htmlstyle/html_pieces.h"
#include "export/job/export_job.h"
#include "export/job/whole_file.h"
#include "export/oebstyle/oeb_style.h"
#include "export/job/page_file_names.h"
#include "export/sinks/file_nozzle.h"
#include "export/sinks/nozzle_write.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

constexpr int kLinkTextMode = 9;
// Shared by all jobs of the process: once a list with content is written it stays set until
// clearBookmarksWritten, which has to run before an unrelated export.
bool gBookmarksWritten = false;

// Into the page files, or the single file, by the names the job gives them.
std::string bookmarkLink(const ExportJob* job) {
  // A single file named book.htm gives the address book.htm#[TARGET], the target being left for
  // the style to fill in at each entry. With frames the link opens in the frame called "right".
  const std::string file = isFilePerPage(job) ? pageLinkTemplate(job) : templateLiteral(fileLink(job->fileName));
  return "<a href=\"" + file + "#[TARGET]" + (job->frames ? "\" target=\"right\">" : "\">");
}

// The style's internal link text kept while the list is made, then put back.
struct SavedLinkText {
  explicit SavedLinkText(TRVStyle* style) : style(style) {
    code = trvStyleGetLinkText(style, kLinkInternal, &open, &close);
  }
  ~SavedLinkText() {
    std::free(open);
    std::free(close);
  }
  // To be called once: after the swap this object holds the temporary texts, which the destructor
  // frees, and a second call would lose the style's own.
  void restore() {
    if (code != 0) return;
    // The style is given fresh empty texts and these are swapped for the kept ones, which return
    // exactly as stored without being parsed as templates again.
    trvStyleSetLinkText(style, kLinkInternal, "", "", kLinkTextMode);
    std::swap(style->links[kLinkInternal].open, open);
    std::swap(style->links[kLinkInternal].close, close);
  }
  TRVStyle* style;
  char16_t* open = nullptr;
  char16_t* close = nullptr;
  int code;
};

// The titles of a plain-text list, one a line.
int setTextEntryTexts(ExportJob* job) {
  return exportFormat(job->type).bookmarks == kBookmarksLines
             ? trvStyleSetLinkText(job->style, kLinkBookmarkEntry, "", "\r\n", kLinkTextMode)
             : 0;
}

int writeAscii(const char* text) {
  // Each char is widened on its own, which is right for ASCII only; titles and other document text
  // must not come this way.
  std::u16string wide(text, text + std::char_traits<char>::length(text));
  return writeToSinks(nullptr, wide.c_str(), 0);
}

// One title a line in plain text; in a site the list under its heading.
int writeListText(const ExportJob* job, const char16_t* text) {
  if (exportFormat(job->type).bookmarks == kBookmarksLines) {
    if (int rc = writeToSinks(nullptr, text, 0)) return rc;
    // Each entry already ends in a line feed, so this one leaves a blank line between the list and
    // what follows.
    return writeToSinks(nullptr, u"\r\n", 0);
  }
  const bool small = exportFormat(job->type).html;
  if (int rc = writeAscii("<a name=\"toc\"><h2>Bookmarks</h2></a>\r\n")) return rc;
  if (small)
    if (int rc = writeAscii("<small>\r\n")) return rc;
  if (int rc = writeToSinks(nullptr, text, 0)) return rc;
  if (small)
    if (int rc = writeAscii("\r\n</small>")) return rc;
  if (int rc = writeAscii("\r\n")) return rc;
  // HTML types have the list in small print; the others end it with a spacing paragraph instead.
  return small ? 0 : writeAscii("\r\n<p class=\"pg\"> </p>\r\n");
}

// The bookmarks page's opening: an Open eBook document for the types that
// are not HTML; with an encoding, its charset declared.
std::string bookmarksPageHead(const ExportJob* job) {
  if (!exportFormat(job->type).html) return std::string(kOebDocumentStart) + "<head>\r\n\t<title>Bookmarks</title>\r\n</head>\r\n<body>\r\n";
  const std::string charset = charsetMetaTag(job);
  // The head is left out entirely when the job has no charset to declare.
  if (charset.empty()) return "<HTML>\r\n<BODY>\r\n";
  return "<HTML>\r\n<HEAD>" + charset + "\r\n</HEAD>\r\n<BODY>\r\n";
}

// One page analysed for its headings and given back.
int analysePageForHeadings(ExportJob* job, int32_t index, float share) {
  TRVPage* page = trvDocGetPage(job->layoutDoc, index);
  if (!page) return trvGetError();
  const float before = trvProgressGetDone(job->progress);
  trvPageSetProgressSpan(page, share);
  int rc = trvPageRefresh(page);
  // Freed before the result is looked at, so a failed refresh does not leak the page. The headings
  // found are expected to stay with the document.
  trvPageFree(page);
  // If the refresh moved the progress itself, nothing is added. If it stood at 40 before and
  // after, the page's share is added here, so the bar neither stalls nor counts a page twice.
  if (rc == 0 && trvProgressGetDone(job->progress) == before) rc = trvProgressAdvance(job->progress, share);
  return rc;
}

int generateBookmarks(ExportJob* job, float share) {
  for (int32_t index = job->firstPage; index <= job->lastPage; ++index) {
    if (int rc = trvProgressMessage(job->progress, 0, "Generating Bookmarks, page...%d", index + 1)) return rc;
    if (int rc = analysePageForHeadings(job, index, share)) return rc;
    if (int rc = trvProgressCheckCancel(job->progress)) return rc;
  }
  return 0;
}

}  // namespace

void clearBookmarksWritten() { gBookmarksWritten = false; }
bool bookmarksWritten() { return gBookmarksWritten; }

bool bookmarksWritable(const ExportJob* job) {
  const ExportBookmarks list = exportFormat(job->type).bookmarks;
  // A plain list has no links to page files, so it is written only where all the text goes into
  // one file.
  if (list == kBookmarksLines) return job->textOn && !isFilePerPageOrFrames(job);
  return list == kBookmarksSiteList && exportFormatBuilt(job->type);
}

// Builds the full list text just to see whether it has content; a null text counts as no
// bookmarks.
bool hasBookmarks(ExportJob* job, int synthetic) {
  int length = 0;
  char16_t* text = trvDocBookmarksToText(job->layoutDoc, job->style, &length, synthetic);
  std::free(text);
  return text && length > 0;
}

int setBookmarkLinkTemplate(ExportJob* job) {
  return trvStyleSetLinkText(job->style, kLinkInternal, bookmarkLink(job).c_str(), "</a>", kLinkTextMode);
}

int writeBookmarks(ExportJob* job, int synthetic) {
  if (!wantsSiteFiles(job) && exportFormat(job->type).bookmarks != kBookmarksLines) return 0;
  SavedLinkText saved(job->style);
  if (saved.code) return saved.code;
  // In a site of several files the entries must name the file they lead to, hence the other link
  // text; in a single file the style's own internal links serve.
  int rc = isFilePerPageOrFrames(job) ? setBookmarkLinkTemplate(job) : setTextEntryTexts(job);
  int length = 0;
  char16_t* text = rc == 0 ? trvDocBookmarksToText(job->layoutDoc, job->style, &length, synthetic) : nullptr;
  // Read before the style is restored, since restoring calls into the style again and could change
  // the error.
  const int failure = rc ? rc : trvGetError();
  saved.restore();
  if (!text) return failure ? failure : trvSetError(kErrInternal, "Bookmarks text");
  if (length > 0) gBookmarksWritten = true;
  // An empty list writes nothing, not even its heading, unless a list with content was written
  // earlier.
  rc = length > 0 || gBookmarksWritten ? writeListText(job, text) : 0;
  std::free(text);
  return rc;
}

int writeBookmarksPage(ExportJob* job, int synthetic) {
  // Checked before the file is opened, so that a document without bookmarks gets no empty page.
  if (!wantsSiteFiles(job) || !hasBookmarks(job, synthetic)) return 0;
  WholeFile file(job, bookmarksPagePath(job));
  if (!file.open()) return trvGetError();
  int rc = writeAscii(bookmarksPageHead(job).c_str());
  if (rc == 0) rc = writeBookmarks(job, synthetic);
  if (rc == 0) rc = writeAscii("</body></html>\r\n");
  // Reached only when the head, the list and the closing tags were all written.
  if (rc == 0) rc = file.commit();
  return rc;
}

std::string bookmarksPagePath(const ExportJob* job) {
  std::string cover, index, bookmarks;
  makeSiteFileNames(job, &cover, &index, &bookmarks);
  return jobFolderPath(job, bookmarks);
}

bool writesBookmarksPage(const ExportJob* job) {
  return job->bookmarksOn && wantsSiteFiles(job) && isFilePerPageOrFrames(job) &&
         exportFormat(job->type).bookmarks == kBookmarksSiteList;
}

int writeBookmarksSection(ExportJob* job, int synthetic, int bookmarkCount, float share) {
  if (exportFormat(job->type).bookmarks == kBookmarksNone) return 0;
  // With page files only the document's own bookmarks are written now; a list from headings waits
  // for writeBookmarksPageAfter, so the two calls never both write the page.
  if (isFilePerPageOrFrames(job)) return bookmarkCount >= 1 && !synthetic ? writeBookmarksPage(job, synthetic) : 0;
  if (synthetic)
    if (int rc = generateBookmarks(job, share)) return rc;
  return writeBookmarks(job, synthetic);
}

int writeBookmarksPageAfter(ExportJob* job, int synthetic) {
  return isFilePerPageOrFrames(job) && synthetic ? writeBookmarksPage(job, synthetic) : 0;
}

int writeJobBookmarks(ExportJob* job) {
  if (!job->bookmarksOn || !job->textOn) return 0;
  const int count = trvDocCountBookmarks(job->layoutDoc);
  if (count < 0) return trvGetError();
  const int synthetic = count == 0;
  const float share = synthetic ? job->pageShare / 2 : 0;
  // The time for finding headings is taken out of the later page work: a pageShare of 4 becomes 2
  // for each. With real bookmarks nothing is taken.
  job->pageShare -= share;
  return writeBookmarksSection(job, synthetic, count, share);
}

int writeJobBookmarksAfter(ExportJob* job) {
  if (!job->bookmarksOn || !job->textOn) return 0;
  // The bookmarks are counted again here; a failed, negative count is not 0 and so writes nothing.
  return writeBookmarksPageAfter(job, trvDocCountBookmarks(job->layoutDoc) == 0);
}
