#pragma once
// A section text of the job's style written to the output sinks.
struct ExportJob;
struct TRVPage;

// The opening (1) or closing text of a style section expanded in the scope
// of `page` (null: the document) and written: 0, or the expansion's or the
// sinks' error.
int writeJobSection(ExportJob* job, TRVPage* page, int section, int opening);
