#pragma once
// The files an export job writes. Every output (a text file, a page file,
// a picture, the bookmarks page, the frameset index, the style sheet, the
// package) is written to a temporary file in the folder it belongs in and
// put in place under its name only when the whole job succeeded; a job
// that fails or is cancelled removes its temporary files and nothing else.
// A file that is there already is replaced only when the user agreed:
// the job asks once, before it writes, about every name it will write
// (checkJobOutputs), and refuses without the question.
#include <functional>
#include <string>
#include <vector>

struct ExportJob;
struct JobOutputs;

// The job's record of outputs (job->outputs), made empty; an earlier one is
// discarded. 0, or 4.
int jobOutputsBegin(ExportJob* job);
// Removes the temporary files of outputs not put in place, the folders the
// job made that stayed empty, and frees the record.
void jobOutputsEnd(ExportJob* job);

// Before anything is written: of `paths` (and of the pictures the job may
// write, `isPictureName` answering whether a file name of the pictures'
// folders is one of them), those that are there already. With the job's
// overwrite option they may be replaced; otherwise the job's question
// (confirmReplace) is asked once with all of them: yes lets them be
// replaced, no stops the job with 31. Without a question: error 16 "the
// export would replace files that are there already: ..." naming them.
int checkJobOutputs(ExportJob* job, const std::vector<std::string>& paths,
                    const std::vector<std::string>& pictureFolders = {},
                    const std::function<bool(const std::string& name)>& isPictureName = nullptr);

// Lets output `path` replace a file of its name (the user agreed with the
// question that chose it).
void agreeJobOutput(ExportJob* job, const std::string& path);

// The temporary file that output `path` is written to (the same one each
// time the path is asked for), made in the path's folder, which is made
// when missing. A file of that name that the user did not agree to replace
// is asked about (or refused, 16) as checkJobOutputs does. 0, 16, or 31.
int stageJobOutput(ExportJob* job, const std::string& path, std::string* temporary);
// The same for a file the job needs only while it runs (RTF's pictures
// before they are merged): never put in place, never checked.
int stageJobScratch(ExportJob* job, const std::string& path, std::string* temporary);
// Where the job's output `path` can be read while the job runs: its
// temporary file, or `path` itself when it is none of the job's.
std::string jobOutputFile(const ExportJob* job, const std::string& path);
// Whether `path` is one of the job's outputs or scratch files.
bool isJobOutput(const ExportJob* job, const std::string& path);
// Removes the temporary file of `path` now and forgets the output; a job
// that stages nothing removes `path` itself (a file it made).
void dropJobOutput(ExportJob* job, const std::string& path);

// Puts every output in place under its name, a file of that name replaced
// only when the user agreed (one that appeared meanwhile stops the job),
// and syncs their folders. 0, or 16 with the outputs not yet placed left
// as temporary files (jobOutputsEnd removes them).
int placeJobOutputs(ExportJob* job);
