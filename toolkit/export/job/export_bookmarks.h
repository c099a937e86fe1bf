#pragma once
// The bookmarks list of an export: the document's outline, or with the
// synthetic option the headings the analysis finds, written through the
// job's style before the pages of a single file. A plain-text file lists
// one title a line, then a blank line; the site pages of the HTML types
// (the bookmarks page and the frameset beside the page files) are not
// written yet, and a job that would need them is refused before it starts.
#include <string>

struct ExportJob;

// Whether the layout document has a bookmarks text through the job's style.
bool hasBookmarks(ExportJob* job, int synthetic);

// The style's link text from the bookmarks page into the page files.
int setBookmarkLinkTemplate(ExportJob* job);

// The bookmarks list written to the top output sink (plain text and the
// site types): 0, or the error of its text. Nothing is written when the
// document has no bookmarks.
int writeBookmarks(ExportJob* job, int synthetic);

// The bookmarks page of a site export, in its own file.
int writeBookmarksPage(ExportJob* job, int synthetic);
// Its path, and whether the job may write it (when the document has
// bookmarks or the analysis finds headings).
std::string bookmarksPagePath(const ExportJob* job);
bool writesBookmarksPage(const ExportJob* job);

// Before the pages: with synthetic bookmarks into a single file, the pages
// of the range are analysed first ("Generating Bookmarks, page...%d") with
// `share` of the progress each, then the list is written. 0, 31 on a
// cancel, or the error.
int writeBookmarksSection(ExportJob* job, int synthetic, int bookmarkCount, float share);

// After the pages: the bookmarks page of a site export per page.
int writeBookmarksPageAfter(ExportJob* job, int synthetic);

// The job's bookmarks before its pages and after them, when its bookmarks
// option is on: synthetic bookmarks when the document has no outline (the
// generating pass takes half of each page's progress share).
int writeJobBookmarks(ExportJob* job);
int writeJobBookmarksAfter(ExportJob* job);

// Whether the bookmarks option can be written for this job: a single
// plain-text file.
bool bookmarksWritable(const ExportJob* job);

// The process-wide flag set once a bookmarks list with content is written,
// cleared at the start of each Export As job.
void clearBookmarksWritten();
bool bookmarksWritten();
