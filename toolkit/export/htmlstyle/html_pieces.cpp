/*
 * Builds the strings from which the HTML style fills assemble their document heads, links and
 * picture tags. Most functions only read the job and return or append text, leaving bracketed
 * macros in it unexpanded. The exceptions are appendHtmlMeta, which also stores the article texts
 * on the job, and setJobText, through which such owned texts are replaced. Integer results are 0
 * or an error code that callers pass straight up.
 */
#include "export/htmlstyle/html_pieces.h"

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/job/page_file_names.h"
#include "export/textstyle/encodings.h"

namespace {

bool given(const char* text) { return text && *text; }

}  // namespace

// Expects bare line feeds: a CR LF already in the text would come out as CR CR LF.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string charsetMetaTag(const ExportJob* job) {
  const int row = job->encodingIndex;
  // A negative index, a missing table or an index past its end all mean that no charset is
  // declared.
  if (row < 0 || !job->encodings || row >= job->encodingCount) return "";
  return std::string("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=") + job->encodings[row].charset +
         "\">\r\n";
}

void appendBodyTag(const ExportJob* job, std::string* head, bool withImage) {
  const bool colour = given(job->bgColour);
  const bool image = withImage && given(job->bgImage);
  std::string tag = "<BODY";
  if (colour) tag += std::string(" bgcolor=\"") + job->bgColour + "\"";
  if (image) tag += std::string(" background=\"") + job->bgImage + "\"";
  *head += crlf(tag + ">\n");
}

std::string metaLines(const char* generator) {
  return std::string(
             "<META NAME=\"description\" CONTENT=\"[SUBJECT]\">\r\n<META NAME=\"keywords\" CONTENT=\"[KEYWORDS]\">\r\n"
             "<META NAME=\"author\" CONTENT=\"[AUTHOR]\">\r\n<META NAME=\"generator\" CONTENT=\"") +
         generator + "\">\r\n";
}

int appendHtmlMeta(ExportJob* job, std::string* head, std::string* tail) {
  // Three cases: no articles, all articles in one file with a heading before each, or a file per
  // article, where the thread goes into the title and the heading is empty.
  if (job->articleCount == 0) {
    *head += crlf("\n<TITLE>[TITLE]</TITLE>\n");
    *tail += "</BODY>";
  } else if (!job->filePerPage) {
    if (int rc = setJobText(&job->articleHead,
                            "<a name=\"article_[THREAD_ID]\">\r\n<h3>Article [THREAD_ID]: [THREAD]</h3></a>\r\n"))
      return rc;
    if (int rc = setJobText(&job->articleTail, "")) return rc;
    *head += "\r\n<TITLE>[TITLE]</TITLE>\r\n";
    *tail += "</BODY>";
  } else {
    if (int rc = setJobText(&job->articleHead, "")) return rc;
    if (int rc = setJobText(&job->articleTail, "")) return rc;
    *head += crlf("\n<TITLE>[THREAD_ID]: [THREAD]</TITLE>\n");
  }
  *head += metaLines("Tarvel: SollexVanta");
  return 0;
}

std::string pictureSourceMacro(const ExportJob* job) {
  std::string source = job->imagesInSubfolder ? "images/" : "";
  return source + kPictureName;
}

std::string internalLinkOpening(const ExportJob* job, bool otherFile) {
  return "<a href=\"" + (otherFile ? pageLinkTemplate(job) : std::string()) + "#[TARGET]\" [IFHYPERDEST 'name=\"[HYPERDEST]\"']>";
}

std::string imageTagOpening(const ExportJob* job) { return job->imageBorder ? "<IMG BORDER=\"1\" " : "<IMG "; }

std::string resolvedSeparatorText(const char16_t* text) {
  ScopedFree<char> utf8(istrtoUTF8Alloc(text));
  std::string out;
  for (const char* at = utf8 ? utf8.get() : ""; *at; ++at) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (*at != '\\' || !at[1]) {
      out += *at;
      continue;
    }
    switch (*++at) {
      case 'n': out += "\r\n"; break;
      case 't': out += '\t'; break;
      default: out += *at;
    }
  }
  return out;
}

int setJobText(char** field, const std::string& text) {
  // The field must be null or hold a malloc block. If the copy fails it is left null, so nothing
  // dangles.
  std::free(*field);
  *field = trvStrdup(text.c_str());
  return *field ? 0 : trvSetError(kErrOutOfMemory, "Export strings");
}
