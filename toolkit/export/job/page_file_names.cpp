// Page and site file names from the document's base name. Until the
// macro language has its file-name macros the names are made here, by
// their rules: the base name cleaned (letters, digits and a few marks stay,
// brackets become parentheses, anything else '_'), then every byte outside
// 32 to 126 written as two hexadecimal digits.
#include "export/job/page_file_names.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/layout/layout_doc.h"
#include "core/base/path_utils.h"
#include "core/text/char_class.h"
#include "core/text/utf8_codec.h"
#include "doc/model/document_access.h"
#include "export/job/export_job.h"

namespace {

// The document's path: the layout document's, else (an open document
// exported) its PDF document's.
const char* documentPath(const ExportJob* job) {
  if (!job->layoutDoc) return nullptr;
  const char* path = trvDocGetFileNamePtr(job->layoutDoc);
  return path && *path ? path : fpDocGetFileName(trvDocGetFPDoc(job->layoutDoc));
}

std::string baseName(const ExportJob* job) {
  const char* path = documentPath(job);
  char base[kExportPathSize * 4] = "";
  if (path && pathBaseName(base, sizeof base, path) != 0) base[0] = '\0';
  return base;
}

char16_t cleanedChar(char16_t c) {
  if (c == u'[') return u'(';
  if (c == u']') return u')';
  if (isLetterChar(c) || isDigitChar(c) || std::u16string_view(u" ()+-.=").find(c) != std::u16string_view::npos) return c;
  return u'_';
}

std::string cleaned(const std::string& name) {
  std::string out;
  char16_t units[2];
  for (const char* at = name.c_str(); std::size_t count = utf8DecodeNext(at, units);) {
    // A character beyond the 16-bit plane is neither letter nor digit here.
    const char16_t c = count == 1 ? cleanedChar(units[0]) : u'_';
    const char16_t* from = &c;
    char bytes[kUtf8MaxBytes];
    out.append(bytes, utf8EncodeNext(from, bytes));
  }
  return out;
}

std::string httpSafe(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c <= 126) {
      out += static_cast<char>(c);
    } else {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", c);
      out += hex;
    }
  }
  return out;
}

const char* extensionOf(const ExportJob* job) { return job->extension ? job->extension : getExportExtension(job->type); }

}  // namespace

void makePageFileName(const ExportJob* job, int32_t page, char* path, std::size_t size) {
  const std::string folder = job->folder[0] ? std::string(job->folder) + "/" : "";
  if (page >= 0) {
    std::snprintf(path, size, "%s%s%02d%s", folder.c_str(), httpSafe(cleaned(baseName(job))).c_str(), page + 1,
                  extensionOf(job));
  } else {
    std::snprintf(path, size, "%s%s%s", folder.c_str(), httpSafe(baseName(job)).c_str(), extensionOf(job));
  }
  pathShorten(path);
}

void makeSiteFileNames(const ExportJob* job, std::string* cover, std::string* index, std::string* bookmarks) {
  const std::string name = httpSafe(cleaned(baseName(job)));
  *cover = name + "-Cover" + extensionOf(job);
  *index = name + "-Index" + extensionOf(job);
  *bookmarks = name + "-BkMrk" + extensionOf(job);
}
