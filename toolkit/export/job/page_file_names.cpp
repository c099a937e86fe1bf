// Page and site file names: the document's name through the file-name
// macros, as the links of the site's pages name the files.
#include "export/job/page_file_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/path_utils.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "export/job/export_job.h"
#include "export/output/layout_text.h"

namespace {

// An extension set on the job wins over the format's own.
const char* extensionOf(const ExportJob* job) { return job->extension ? job->extension : getExportExtension(job->type); }

std::string numbered(const char* format, int32_t number) {
  // The longest text built here, "_T" with a ten-digit number, takes 13 bytes with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

std::string safeName(const ExportJob* job) { return expandJobName(job, "[HTTP_SAFE [CLEAN_FILENAME]]"); }

}  // namespace

std::string expandJobName(const ExportJob* job, const char* nameTemplate) {
  TRVDoc* doc = job->layoutDoc;
  if (!doc || !job->style) return "";
  // The current page belongs to the shared document, so it is saved and put back around the
  // expansion.
  const int32_t page = doc->currentPage;
  int length = 0;
  ScopedFree<char16_t> wide(trvDocExpandTextC(doc, job->style, nameTemplate, &length));
  doc->currentPage = page;
  ScopedFree<char> utf8(wide ? istrtoUTF8Alloc(wide.get()) : nullptr);
  // A failed expansion or conversion ends as "", so callers still append their number and
  // extension to it.
  return utf8 ? utf8.get() : "";
}

std::string fitFileName(std::string name) {
  // The name is shortened inside the string's own buffer, which does not change the string's size.
  // Cutting it at the new terminator keeps leftover bytes out of the name.
  pathShorten(name.data());
  name.resize(std::strlen(name.c_str()));
  return name;
}

std::string jobFolderPath(const ExportJob* job, const std::string& name) {
  // Without a folder the name stays relative to the working folder.
  return job->folder[0] ? std::string(job->folder) + "/" + name : name;
}

std::string jobFilePath(const ExportJob* job) { return jobFolderPath(job, job->fileName); }

std::string pageFileName(const ExportJob* job, int32_t page) {
  if (page < 0) return fitFileName(expandJobName(job, "[HTTP_SAFE [FILENAME]]") + extensionOf(job));
  // Page 0 gives "01" and page 99 gives "100". The number and extension are added before the
  // shortening, so the limit covers the whole name.
  return fitFileName(safeName(job) + numbered("%02d", page + 1) + extensionOf(job));
}

std::string pageFilePath(const ExportJob* job, int32_t page) { return jobFolderPath(job, pageFileName(job, page)); }

std::string makeArticleFileName(const ExportJob* job, int32_t index) {
  // Index 0 gives "_T01".
  const std::string name = expandJobName(job, "[HTTP_SAFE [FILENAME]]") + numbered("_T%02d", index + 1) + extensionOf(job);
  return jobFolderPath(job, fitFileName(name));
}

void makeSiteFileNames(const ExportJob* job, std::string* cover, std::string* index, std::string* bookmarks) {
  const std::string name = safeName(job);
  *cover = fitFileName(name + "-Cover" + extensionOf(job));
  *index = fitFileName(name + "-Index" + extensionOf(job));
  *bookmarks = fitFileName(name + "-BkMrk" + extensionOf(job));
}

std::string pageLinkTemplate(const ExportJob* job) {
  // This must build the same name as pageFileName, or links would miss their files. The extension
  // is escaped because here it becomes part of the template, while pageFileName appends it after
  // the expansion.
  return "[FTRUNC [HTTP_SAFE [CLEAN_FILENAME]][PAGEREF]" + templateLiteral(extensionOf(job)) + "]";
}

std::string fileLink(const std::string& name) {
  std::string out;
  // Bytes are read unsigned, so one above 127 prints as two digits: C3 becomes "%C3", where a
  // negative char would print as FFFFFFC3 and be cut off.
  for (unsigned char c : name) {
    // strchr also finds the terminator, so a zero byte is excluded first.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c && std::strchr("-._~()+=,/", c))) {
      out += static_cast<char>(c);
      continue;
    }
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    out += escape;
  }
  return out;
}

std::string templateLiteral(const std::string& text) {
  std::string out;
  // An opening bracket would start a macro, so "a[b" becomes "a[[b".
  for (char c : text) out += c == '[' ? std::string("[[") : std::string(1, c);
  return out;
}
