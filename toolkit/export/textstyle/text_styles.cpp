// The plain-text and SYLK styles.
#include "export/textstyle/text_styles.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "export/htmlstyle/html_pieces.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/style/trv_style.h"

namespace {

constexpr int kMarkupPriority = 2;
constexpr int kTextLinkMode = 9;
constexpr int kSylkLinkMode = 3;
constexpr int kSylkBands = 7;
constexpr int kSylkNormalBand = 5;

struct StyleDeleter {
  void operator()(TRVStyle* style) const { trvStyleFree(style); }
};
using StylePtr = std::unique_ptr<TRVStyle, StyleDeleter>;

int emptyMarkups(TRVStyle* style) {
  for (int slot = 0; slot < 8; ++slot)
    if (int rc = trvStyleSetMarkup(style, slot, "", "", kMarkupPriority)) return rc;
  return 0;
}

int emptyLinks(TRVStyle* style, std::initializer_list<int> kinds, int mode) {
  for (int kind : kinds)
    if (int rc = trvStyleSetLinkText(style, kind, "", "", mode)) return rc;
  return 0;
}

// Sets a section whose texts are written with CR LF line ends.
int setSectionCRLF(TRVStyle* style, int section, const char* open, const char* close) {
  ScopedFree<char> openCRLF(mapCRNew(open));
  ScopedFree<char> closeCRLF(mapCRNew(close));
  if (!openCRLF || !closeCRLF) return kErrOutOfMemory;
  return trvStyleSetSection(style, section, openCRLF.get(), closeCRLF.get());
}

int setOwned(char** field, const char* text) {
  std::free(*field);
  *field = trvStrdup(text);
  return *field ? 0 : trvSetError(kErrOutOfMemory, "Export strings");
}

int setTextPageStrings(ExportJob* job) {
  freeExportStrings(job);
  const std::string rule = job->filePerPage ? "" : std::string(38, '-') + "\r\n";
  if (int rc = setOwned(&job->pageHead, rule.c_str())) return rc;
  if (int rc = setOwned(&job->pageTail, job->filePerPage ? "" : "PAGE END\r\n")) return rc;
  if (int rc = setOwned(&job->articleHead, "")) return rc;
  return setOwned(&job->articleTail, "");
}

int fillTextStyle(ExportJob* job, TRVStyle* style) {
  if (int rc = setTextPageStrings(job)) return rc;
  if (int rc = setFieldValueSections(style, "\r\n")) return rc;
  if (int rc = trvStyleSetLineBreak(style, "\r\n")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionHeadline, "", "\r\n")) return rc;
  const int rc = job->keepLineBreaks ? trvStyleSetSection(style, kSectionPara, "[INDENT \" \"]", "\r\n")
                                     : trvStyleSetSection(style, kSectionPara, "", "\r\n\r\n");
  if (rc) return rc;
  if (int code = trvStyleSetSection(style, kSectionTable, "", "\r\n")) return code;
  if (int code = trvStyleSetSection(style, kSectionRow, "", "\r\n")) return code;
  if (int code = trvStyleSetSection(style, kSectionCell, "[SECTION off]", "[SECTION on]\t")) return code;
  // Text has no spans: the places a spanning cell covers are written as
  // empty cells, so that the cells after them keep their columns.
  trvStyleSetCellSpanOptions(style, 0, 0);
  if (int code = trvStyleSetFontBands(style, 1, 1)) return code;
  if (int code = trvStyleSetFontBand(style, 1, "", "", 0)) return code;
  if (int code = emptyMarkups(style)) return code;
  return emptyLinks(style, {0, 1, 2, 3, 4, 5}, kTextLinkMode);
}

// The opening of a SYLK file: its header, then the formats of the text
// sizes, each plain, bold, italic and bold italic.
std::string sylkHead() {
  std::string head = "[COUNTER set 0]ID;PSOLLEX\n";
  for (int i = 0; i < 4; ++i) head += "P;FArial;M200\n";
  head += "P;EArial;M200\n";
  for (int size : {320, 280, 240, 220, 200, 180, 160})
    for (const char* weight : {"", ";SB", ";SI", ";SBI"})
      head += "P;EArial;M" + std::to_string(size) + weight + "\n";
  return head;
}

int fillSylkStyle(ExportJob* job, TRVStyle* style) {
  if (int rc = setSectionCRLF(style, kSectionDocument, sylkHead().c_str(), "E\n")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionTable, "", "[COUNTER [NUMROWS]]")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionRow, "", "")) return rc;
  if (int rc = setSectionCRLF(style, kSectionCell,
                              "F;W[COLINDEX] [COLINDEX] [CELLWIDTH]\nF;[SYLKFORMAT];X[COLINDEX];Y[PLUS [ROWINDEX] "
                              "[COUNTER]]\nC;X[COLINDEX];Y[PLUS [ROWINDEX] [COUNTER]][ISEMPTYCELL '*' ';K\"']",
                              "[ISEMPTYCELL '*' '\"']\n"))
    return rc;
  if (int rc = trvStyleSetLineBreak(style, "")) return rc;
  if (int rc = trvStyleSetSection(style, kSectionPara, "", "")) return rc;
  trvStyleSetCellSpanOptions(style, 0, 0);
  freeExportStrings(job);
  if (int rc = setOwned(&job->pageHead, "")) return rc;
  if (int rc = setOwned(&job->pageTail, "[COUNTER 1]")) return rc;
  if (int rc = emptyMarkups(style)) return rc;
  if (int rc = trvStyleSetFontBands(style, kSylkBands, kSylkNormalBand)) return rc;
  for (int band = 1; band <= kSylkBands; ++band)
    if (int rc = trvStyleSetFontBand(style, band, "", "", 1)) return rc;
  return emptyLinks(style, {1, 0, 5, 4, 3}, kSylkLinkMode);
}

TRVStyle* createStyle(ExportJob* job, int (*fill)(ExportJob*, TRVStyle*)) {
  StylePtr style(trvStyleCreate());
  if (!style || fill(job, style.get()) != 0) return nullptr;
  return style.release();
}

// An article is written as a page is: the page's opening text goes before
// the article's own and its closing text after, and pages no longer open
// and close inside an article.
int foldIntoArticleTexts(ExportJob* job, const std::string& open, const std::string& close) {
  const std::string head = open.empty() ? std::string(job->articleHead ? job->articleHead : "")
                                        : open + "\r\n" + (job->articleHead ? job->articleHead : "");
  const std::string tail = close.empty() ? std::string(job->articleTail ? job->articleTail : "")
                                         : std::string(job->articleTail ? job->articleTail : "") + "\r\n" + close;
  if (int rc = setJobText(&job->articleHead, head)) return rc;
  return setJobText(&job->articleTail, tail);
}

}  // namespace

TRVStyle* createTextStyle(ExportJob* job) { return createStyle(job, fillTextStyle); }

TRVStyle* createSylkStyle(ExportJob* job) { return createStyle(job, fillSylkStyle); }

int setPageSections(ExportJob* job, TRVStyle* style) {
  std::string open = job->pageHead ? job->pageHead : "";
  std::string close = job->pageTail ? job->pageTail : "";
  if (exportFormat(job->type).html) {
    ScopedFree<char> header(job->headerOn ? makeIncludeMacro(job->headerPath, 1) : nullptr);
    ScopedFree<char> footer(job->footerOn ? makeIncludeMacro(job->footerPath, 0) : nullptr);
    open += header ? header.get() : "";
    close = (footer ? footer.get() : "") + close;
  }
  if (job->articleCount > 0) {
    if (int rc = foldIntoArticleTexts(job, open, close)) return rc;
    open.clear();
    close.clear();
  }
  return trvStyleSetSection(style, kSectionPage, open.c_str(), close.c_str());
}

char* makeIncludeMacro(const char* path, int before) {
  if (!path) return nullptr;
  const std::string macro = std::string("[INCLUDE '") + path + "']";
  return mapCRNew((before ? "\n" + macro : macro + "\n").c_str());
}

char* mapCRNew(const char* text) {
  std::string out;
  for (const char* at = text; *at; ++at) out += *at == '\n' ? "\r\n" : std::string(1, *at);
  char* copy = trvStrdup(out.c_str());
  if (!copy) trvSetError(kErrOutOfMemory, "mapCRNew allocation");
  return copy;
}

int setFieldValueSections(TRVStyle* style, const char* lineEnd) {
  for (int section : {kSectionWidgetText, kSectionWidgetCombo, kSectionWidgetList})
    if (int rc = trvStyleSetSection(style, section, "[WIDGETKEY V]", lineEnd)) return rc;
  return 0;
}
