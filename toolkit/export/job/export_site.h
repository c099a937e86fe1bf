#pragma once
// The pages that make an HTML export a small web site beside its page
// files: the navigation bars between the page files and the frameset
// index that shows the bookmarks beside the pages.
#include <cstdint>
#include <string>

struct ExportJob;

// Writes the navigation bar of page `page` (above its text when `top`,
// else below) to the top output sink: links to the previous, the first and
// the next page file, each with its label, left out when its label is
// empty (and the previous and next ones at the ends of the range). 0 or
// the expansion's or the sink's error.
int writeNavigationBar(int32_t page, ExportJob* job, int top);

// With the frames option and an HTML type from 2 to 4: the index file
// showing the bookmarks page on the left and the first page (or the single
// file) on the right. 0, or the file's error.
int writeFramesetIndex(ExportJob* job);
// The index file's path; "" for a job that writes none.
std::string framesetIndexPath(const ExportJob* job);
