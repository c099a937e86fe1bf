#pragma once
// The names of the files an export writes besides its single file: one file
// per page, and the cover, index and bookmarks pages of an HTML site.
#include <cstdint>
#include <string>

struct ExportJob;

// With a page index (from 0): the job's folder, a separator, the document's
// cleaned base name made safe for a web address, the page number (from 1)
// in two digits at least, and the extension. With -1: the folder, the base
// name made safe (uncleaned) and the extension. The name part is shortened
// to 255 characters. Into `path` of `size` bytes (cut to fit).
void makePageFileName(const ExportJob* job, int32_t page, char* path, std::size_t size);

// The file of article `index` (from 0) written on its own: the job's
// folder, a separator, the document's web-safe name, "_T", the article's
// number in two digits at least, and the extension (the name part
// shortened as above).
std::string makeArticleFileName(const ExportJob* job, int32_t index);

// The three site file names, without folder: the cleaned, web-safe base
// name followed by "-Cover", "-Index" and "-BkMrk", and the extension.
void makeSiteFileNames(const ExportJob* job, std::string* cover, std::string* index, std::string* bookmarks);

// A file-name template expanded for the job's document in document scope
// (the current page kept), as UTF-8; "" when it cannot be.
std::string expandJobName(const ExportJob* job, const char* nameTemplate);
