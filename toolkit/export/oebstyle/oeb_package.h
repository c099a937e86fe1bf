#pragma once
// The Open eBook package file: after the page pass, the ".opf" file beside
// the documents naming the publication (Dublin Core metadata), every file
// of it (the documents, the bookmarks page, the style sheet, the pictures)
// and the documents' reading order, with a guide to the table of contents
// and the first page when the bookmarks were written.
#include <string>

struct ExportJob;

// Writes "<name>.opf" into the output folder (<name> the document's
// cleaned, web-safe base name) as one of the job's outputs. Nothing for a
// job without text. 0, or error 16 "Failed to create '%s'. %s" with the
// path and the system's reason.
int writeOebPackage(ExportJob* job);
// Its path; "" for a job that writes none.
std::string oebPackagePath(const ExportJob* job);
