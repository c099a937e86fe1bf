#pragma once
// The files an export job writes besides its pictures (page files, the
// bookmarks page, the style sheet, the frameset index): kept while the job
// runs, so that a job that fails or is cancelled takes them away again.
#include <string>

// Notes a file the running job has put in place.
void rememberJobFile(const std::string& path);
// Removes every noted file and every picture of the toolkit's image names,
// and forgets them.
void removeJobFiles();
// Forgets the noted files (the job succeeded).
void forgetJobFiles();
