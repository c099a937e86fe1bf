#pragma once
// The format dispatcher of the export job, and the output maps of the text
// formats.
struct ExportJob;
struct OutputMap;

// Makes the job's style and output map for its type and selects its
// encoding: 0, or the error with nothing made.
int exportCreateStyle(ExportJob* job);

// The plain-text map: Windows-1252 bytes without an encoding row, else
// through the row's encoding. A new map (the caller's), or null with the
// error set.
OutputMap* createTextOutputMap(const ExportJob* job);
// A Palm document's map: Windows-1252 bytes whatever the row (its viewers
// read no other character set).
OutputMap* createPalmOutputMap(const ExportJob* job);
// The plain-text map with the rows SYLK adds.
OutputMap* createSylkOutputMap(const ExportJob* job);
