#pragma once
// The style sheet of a job whose style has one, written beside its text
// as one of the job's outputs.
#include <string>

struct ExportJob;

// The style's sheet in `folder` (empty: the working folder): 0 also for a
// style without one, or the sheet's or the file's error.
int writeJobStyleSheet(ExportJob* job, const std::string& folder);

// The sheet's path in `folder`, or "" for a style without one.
std::string jobStyleSheetPath(const ExportJob* job, const std::string& folder);
