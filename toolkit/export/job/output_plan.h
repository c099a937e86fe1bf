#pragma once
// Every name an export job will write, listed before it writes any, so
// that the files of those names that are there already are asked about
// once (export/job/job_outputs.h).
struct ExportJob;

// The Export As job: its single file or its page files, the bookmarks
// page, the frameset index, the style sheet, the Open eBook package and
// its pictures. 0, 16, or 31 (checkJobOutputs).
int checkPageJobOutputs(ExportJob* job);
// The Export Articles job: its single file or its article files, the
// package and the pictures.
int checkArticleJobOutputs(ExportJob* job);
// A box export writing `path`: the file, the style sheet beside it and its
// pictures.
int checkBoxJobOutputs(ExportJob* job, const char* path);
// The image-box export writing `path`: that file alone.
int checkImageBoxOutputs(ExportJob* job, const char* path);
