#pragma once
// The Export As and Export Articles commands: the Export As dialog, the
// folder or file the output goes to, the page range, the job under the
// progress dialog and its failure shown to the user. Every question goes
// through the prompt.
#include "shell/export_runner.h"

// Each returns 0 when it ran, the error told (refused, failed) or 31 when
// a question was cancelled.

// Export As of the current document: refused with string 143 (error 40)
// when the document forbids extraction (or there is none), else
// exportWithDialog.
int startExportAs(AppContext* context);
// Export Articles of the current document: refused as Export As is, else
// exportWithDialog of its article threads.
int startExportArticles(AppContext* context);

// The Export As flow; a cancelled question ends it without a message (the
// job's question whether to replace files too: No ends it with 31), a
// failed or stopped job shows string 108 with the error's code, name and
// message (a document without article threads fails so for its articles).
int exportWithDialog(AppContext* context, ExportContent content = ExportContent::Pages);
