#pragma once
// Running an export job: the toolkit started over the job's document, the
// style and maps of its type made, every page of its range analysed and
// written through the emitter into its file, and everything released.
#include <cstdint>

struct ExportJob;

// Which start a job makes.
enum ExportMode { kExportArticleMode = 1, kExportPageMode = 2, kExportCountThreads = 3 };

// The Export As job: 0, the toolkit's error code (the message in the error
// status), or 31 when cancelled. The output file appears only when the job
// succeeds: a failure or a cancel leaves nothing behind.
int exportJobRun(ExportJob* job);

// The Export Articles job: starts the job in article mode, writes every
// article thread (exportArticles) and ends the job: 0 or the error.
int exportArticlesRun(ExportJob* job);

// The article pass: each article thread of the document in the order its
// beads lead, into the job's file (each article between the job's article
// texts) or, with the file-per-page option, a file per article named
// "<name>_T<nn>"; the threads' pictures as picture files. A document
// without threads is error 15 "The document has no article threads". A
// pass that fails or is cancelled leaves none of its files. 0 or the error
// (a failing article named).
int exportArticles(ExportJob* job);

// Starts the toolkit and makes the job's records over the job's document
// (`sourcePath`, else `sourceDoc`). 0, or the error with nothing left
// behind: 11 "%s is protected. Extraction is not permitted" when the
// document's permissions deny content extraction, 24 "Invalid output format
// request." for an unknown type, 26 for a type or option whose writers are
// not part of this program, the encoding's error (3), or the toolkit's.
int exportJobStart(ExportJob* job, int mode);

// 1 when this program writes what the job asks: its type's writer and every
// option it sets are built (nothing is started or checked on disk).
int exportJobWrites(const ExportJob* job, int mode);

// Frees the job's records and ends the toolkit.
void exportJobEnd(ExportJob* job);

// The flag word of the job's layout document from the job's options.
uint32_t exportSetFlags(const ExportJob* job, uint32_t defaults, int bookmarks);

// The statistics pass of the analysis over the job's pages (every page, its
// share scaled, when the style ranks several font sizes): 0 or the error.
int analysePages(ExportJob* job, float share);

// The page pass of a started job: 0, the error, or 31.
int exportPages(ExportJob* job);
