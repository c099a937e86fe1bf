#pragma once
// The names of the files an export writes besides its pictures: its single
// file, one file per page or per article, the cover, index and bookmarks
// pages of an HTML site and its style sheet, and the link texts that lead
// to them. Each name the job makes is the document's name made safe for a
// web address, so that a link names the file as it stands; every name is
// shortened to the file system's limit from its middle, so that its number
// and extension stay and the names stay apart.
#include <cstdint>
#include <string>

struct ExportJob;

// The file name of the style sheet of a site (a template of document
// scope): the document's cleaned, web-safe name and ".css".
constexpr char kStyleSheetName[] = "[FTRUNC [HTTP_SAFE [CLEAN_FILENAME]].css]";

// A file name shortened to the file system's limit from its middle.
std::string fitFileName(std::string name);

// `name` in the job's folder.
std::string jobFolderPath(const ExportJob* job, const std::string& name);

// The job's single file: its folder and its file name as chosen.
std::string jobFilePath(const ExportJob* job);

// With a page index (from 0): the document's cleaned base name made safe
// for a web address, the page number (from 1) in two digits at least, and
// the extension. With -1: the base name made safe (uncleaned) and the
// extension. Shortened to the file system's limit.
std::string pageFileName(const ExportJob* job, int32_t page);
// The same in the job's folder.
std::string pageFilePath(const ExportJob* job, int32_t page);

// The file of article `index` (from 0) written on its own, in the job's
// folder: the document's web-safe name, "_T", the article's number in two
// digits at least, and the extension (shortened as above).
std::string makeArticleFileName(const ExportJob* job, int32_t index);

// The three site file names, without folder: the cleaned, web-safe base
// name followed by "-Cover", "-Index" and "-BkMrk", and the extension.
void makeSiteFileNames(const ExportJob* job, std::string* cover, std::string* index, std::string* bookmarks);

// The page file of the link being written, as a template of a link text
// (the target page by [PAGEREF]): the name pageFileName gives that page.
std::string pageLinkTemplate(const ExportJob* job);

// A file name (or a path relative to the linking file) as a link names
// it: every byte outside letters, digits and "-._~()+=,/" written as '%' and two hexadecimal digits, so that the link
// leads to the file of that name and is safe inside an attribute.
std::string fileLink(const std::string& name);

// A text put inside a template as it stands: its brackets doubled.
std::string templateLiteral(const std::string& text);

// A file-template expanded for the job's document in document scope (the
// current page kept), as UTF-8; "" when it cannot be.
std::string expandJobName(const ExportJob* job, const char* nameTemplate);
