#pragma once
// Running the Export As job: the export driver over the current document
// with the context's export settings, inside the export progress dialog,
// with the floating-point traps held off for the whole job.
struct AppContext;
struct ExportJob;

// What a job writes: the pages chosen, or every article thread of the
// document in the order its beads lead (the pages chosen then go unused).
enum class ExportContent { Pages, Articles };

// 0 on success, else the toolkit error code of the job (31 when stopped).
// Floating-point exceptions raised by the job do not end it: their traps
// are held off while it runs and put back after.
int runExportJob(AppContext* context, ExportContent content = ExportContent::Pages);
// The job inside the export progress dialog (the prompt's exportProgress),
// which is the current export progress dialog while it runs.
int runExportProgressDialog(AppContext* context, ExportContent content = ExportContent::Pages);

// The export driver over the context's settings and the current document
// (progress in the export progress dialog); ends with endExportJob.
int exportDocumentJob(AppContext* context, ExportContent content = ExportContent::Pages);
// The job asks the user through the prompt, once, before it writes,
// whether files of the names it writes that are there already may be
// replaced (a Yes/No question naming them); a No sets `*declined` when
// given.
void setReplaceQuestion(ExportJob* job, bool* declined = nullptr);

// The clean-up at the end of every export job: the encodings table and the
// context's progress record.
void endExportJob(AppContext* context);
