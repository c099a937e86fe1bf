#pragma once
// The format dispatcher of the export job.
struct ExportJob;

// Makes the job's style and output map for its type and selects its
// encoding: 0, or the error with nothing made.
int exportCreateStyle(ExportJob* job);
