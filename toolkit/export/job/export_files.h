#pragma once
// The files an export job writes besides its pictures (page files, the
// bookmarks page, the style sheet, the frameset index): kept while the job
// runs, so that a job that fails or is cancelled takes them away again.
#include <string>

struct ExportJob;

// Notes a file the running job has put in place.
void rememberJobFile(const std::string& path);
// Removes every picture file the job wrote (the toolkit's image names: the
// pictures of every type, RTF's included while they wait to be embedded)
// and forgets them.
void removeImageFiles(ExportJob* job);
// Removes every noted file and every picture (removeImageFiles), and
// forgets them.
void removeJobFiles(ExportJob* job);
// Forgets the noted files (the job succeeded).
void forgetJobFiles();
