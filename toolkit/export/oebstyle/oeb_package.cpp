// The Open eBook package file.
#include "export/oebstyle/oeb_package.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "analysis/layout/layout_doc.h"
#include "core/ravlin/ravlin.h"
#include "export/job/export_bookmarks.h"
#include "export/job/job_outputs.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/export_pictures.h"
#include "export/job/page_file_names.h"

namespace {

// The published identifiers of OEB 1.0 packages.
constexpr char kPackageHead[] =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE package\n  PUBLIC \"+//ISBN 0-9673008-1-9//DTD OEB 1.0 Package//EN\"\n  "
    "\"http://openebook.org/dtds/oeb-1.0/oebpkg1.dtd\">\n<package unique-identifier=\"pop\">\n";
// The bracketed macros are filled in by expandJobName. The identifier's id, "pop", must stay the
// same as the unique-identifier named in the package head, which refers to it.
constexpr char kMetadata[] =
    "\t<metadata>\n\t\t<dc-metadata xmlns:dc=\"http://purl.org/dc/elements/1.0/\"\n"
    "\t\t\txmlns:oebpackage=\"http://openebook.org/namespaces/oeb-package/1.0/\">\n"
    "\t\t\t<dc:Title>Title: [TITLE]</dc:Title>\n"
    "\t\t\t<dc:Creator role=\"aut\" file-as=\"Author\">Author: [AUTHOR]</dc:Creator>\n"
    "\t\t\t<dc:Subject>Subject: [SUBJECT]</dc:Subject>\n"
    "\t\t\t<dc:Contributor file-as=\"Generator\" role=\"com\">Tarvel Technology's Sollex</dc:Contributor>\n"
    "\t\t\t<dc:Date>[CREATED \"%Y-%m-%d\"]</dc:Date>\n"
    "\t\t\t<dc:Identifier id=\"pop\">popy</dc:Identifier>\n"
    "\t\t\t<dc:Language>en-us</dc:Language>\n"
    "\t\t</dc-metadata>\n\t</metadata>\n";

// Ends an unfinished file on every early return of writeOebPackage; a successful write releases
// the pointer first, so the abort is not run.
struct AtomicCloser {
  void operator()(TRVAtomicFile* file) const { trvAtomicFileAbort(file); }
};
using AtomicPtr = std::unique_ptr<TRVAtomicFile, AtomicCloser>;

// Text for an attribute value or element content.
std::string xmlText(const std::string& text) {
  // Works in one pass over the source, so the ampersands it adds are not escaped again. The
  // apostrophe is left alone, which is enough because the attributes here are written in double
  // quotes.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// "out/a.html" gives "a.html"; a path without a slash comes back whole.
std::string fileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The media type goes in unescaped, so callers must pass text that is already valid in an
// attribute.
std::string item(const std::string& id, const std::string& href, const char* mediaType) {
  return "\t\t<item id=\"" + xmlText(id) + "\" href=\"" + xmlText(href) + "\" media-type=\"" + mediaType + "\" />\n";
}

// The id must be one that documents() lists in the manifest. It is not escaped, which suits the
// generated ids such as "page1".
std::string itemRef(const std::string& id) { return "\t\t<itemref idref=\"" + id + "\" />\n"; }

std::string reference(const char* type, const char* title, const std::string& href) {
  return std::string("\t\t<reference type=\"") + type + "\" title=\"" + title + "\" href=\"" + xmlText(href) + "\" />\n";
}

// The package as the job's files make it.
class Package {
 public:
  // Whether there is a contents page is asked once, here, so the object must be built after the
  // bookmarks had their turn. The article count stays 0 outside article mode, and 0 is what makes
  // the later loops list pages instead.
  explicit Package(ExportJob* job)
      : job_(job),
        perPage_(isFilePerPage(job)),
        toc_(bookmarksWritten()),
        articles_(job->articleCount > 0 ? trvDocGetThreadCount(job->layoutDoc) : 0) {}

  std::string text() const {
    return kPackageHead + metadata() + "\t<manifest>\n" + manifest() + "\t</manifest>\n\t<spine>\n" + spine() +
           "\t</spine>\n" + guide() + "</package>\n";
  }

 private:
  std::string metadata() const { return expandJobName(job_, kMetadata); }

  std::string pageFile(int32_t page) const { return fileLink(pageFileName(job_, page)); }

  std::string bookmarksFile() const {
    std::string cover, index, bookmarks;
    makeSiteFileNames(job_, &cover, &index, &bookmarks);
    return fileLink(bookmarks);
  }

  // Empty for the type without a style sheet, so manifest() can join the parts without testing.
  std::string styleSheet() const {
    if (job_->type != kExportOebCss) return "";
    return item("style", fileLink(expandJobName(job_, kStyleSheetName)), "text/x-oeb1-css");
  }

  // A single document needs one entry, its contents list being reached by an anchor inside it.
  // Otherwise the contents page comes first, then either the articles or the pages. Page numbers
  // count from 0 and ids from 1: pages 2 to 4 become "page3" to "page5".
  std::string documents() const {
    if (!perPage_) return item("fulldoc", fileLink(job_->fileName), "text/x-oeb1-document");
    std::string out = toc_ ? item("toc", bookmarksFile(), "text/x-oeb1-document") : "";
    for (int32_t article = 0; article < articles_; ++article)
      out += item("article" + std::to_string(article + 1), fileLink(fileName(makeArticleFileName(job_, article))),
                  "text/x-oeb1-document");
    for (int32_t page = job_->firstPage; articles_ == 0 && page <= job_->lastPage; ++page)
      out += item("page" + std::to_string(page + 1), pageFile(page), "text/x-oeb1-document");
    return out;
  }

  // Every picture the job wrote, by its name relative to the package.
  std::string pictures() const {
    // An empty media type marks a picture kind without an image type of its own, which is listed
    // as PostScript. The result is dereferenced, so it must not be null.
    const std::string media = *getImageMediaType(job_->pictureKind)
                                  ? std::string("image/") + getImageMediaType(job_->pictureKind)
                                  : std::string("application/postscript");
    // With the folder "out", "out/img/1.png" becomes "img/1.png". An empty folder gives an empty
    // prefix, which matches any path and removes nothing; a path elsewhere is kept whole.
    const std::string folder = std::string(job_->folder) + (job_->folder[0] ? "/" : "");
    int count = 0;
    const char* name = trvGetImageNames(&count);
    std::string out;
    // The names lie back to back, each ended by a zero, so the step is the length plus one. The
    // count ends the walk.
    for (int i = 0; i < count && name; ++i, name += std::strlen(name) + 1) {
      const std::string path = name;
      const std::string relative = path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
      out += item("image" + std::to_string(i + 1), fileLink(relative), media.c_str());
    }
    return out;
  }

  std::string manifest() const { return styleSheet() + documents() + pictures(); }

  // Repeats the cases and the order of documents(), since each idref must match a manifest id; a
  // change to one needs the same change in the other.
  std::string spine() const {
    if (!perPage_) return itemRef("fulldoc");
    std::string out = toc_ ? itemRef("toc") : "";
    for (int32_t article = 0; article < articles_; ++article) out += itemRef("article" + std::to_string(article + 1));
    for (int32_t page = job_->firstPage; articles_ == 0 && page <= job_->lastPage; ++page) out += itemRef("page" + std::to_string(page + 1));
    return out;
  }

  std::string guide() const {
    if (!toc_) return "";
    std::string out = "\t<guide>\n";
    if (perPage_) {
      out += reference("toc", "Table of Contents", bookmarksFile());
      out += reference("cover", "Title Page", pageFile(job_->firstPage));
    } else {
      out += reference("toc", "Table of Contents", fileLink(job_->fileName) + "#toc");
      char anchor[24];
      // First page 0 gives "#page01" and 11 gives "#page12". The target is the anchor that the OEB
      // style writes at the head of each page.
      std::snprintf(anchor, sizeof anchor, "#page%02d", job_->firstPage + 1);  // as [PAGENUM] writes it
      out += reference("cover", "Title Page", fileLink(job_->fileName) + anchor);
    }
    return out + "\t</guide>\n";
  }

  ExportJob* job_;
  bool perPage_;
  bool toc_;
  int32_t articles_;  // article mode: the threads, each its own document
};

}  // namespace

int writeOebPackage(ExportJob* job) {
  if (!wantsSiteFiles(job)) return 0;
  // A cancel is honoured before anything is staged or created, so it leaves no file behind.
  if (trvProgressMessage(job->progress, 0, "Creating OEB Package...")) return kErrUserCancel;
  const std::string path = oebPackagePath(job);
  const std::string text = Package(job).text();
  std::string temporary;
  // The text goes to the staged temporary name, while the messages below name the final path the
  // user knows.
  if (int rc = stageJobOutput(job, path, &temporary)) return rc;
  int systemError = 0;
  AtomicPtr out(trvAtomicFileCreate(temporary.c_str(), &systemError));
  if (!out) {
    // No system error means the failure was already recorded by the call itself, so that code is
    // passed on.
    if (systemError == 0) return trvGetError();
    return trvSetError(kErrCreateFailed, "Failed to create '%s'. %s", path.c_str(), std::strerror(systemError));
  }
  if (std::fwrite(text.data(), 1, text.size(), out->stream) != text.size())
    return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
  // Releasing hands the file over to the commit, so that the closer does not abort it afterwards.
  return trvAtomicFileCommit(out.release());
}

std::string oebPackagePath(const ExportJob* job) {
  // The format is recognised by its finish pass, so a format given this function as its pass gets
  // a path here without a list of types to extend.
  if (!wantsSiteFiles(job) || exportFormat(job->type).finishPass != writeOebPackage) return "";
  return jobFolderPath(job, fitFileName(expandJobName(job, "[HTTP_SAFE [CLEAN_FILENAME]]") + ".opf"));
}
