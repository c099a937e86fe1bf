#pragma once
// The Export As command: the Export As dialog, the folder or file the
// output goes to, the page range, the job under the progress dialog and its
// failure shown to the user. Every question goes through the prompt.
struct AppContext;

// Each returns 0 when it ran, the error told (refused, failed) or 31 when
// a question was cancelled.

// Export As of the current document: refused with string 143 (error 40)
// when the document forbids extraction (or there is none), else
// exportWithDialog.
int startExportAs(AppContext* context);
// Export Articles: the refusal of a document that forbids extraction; the
// articles' export has no job of its own to run.
int startExportArticles(AppContext* context);

// The Export As flow; a cancelled question ends it without a message, a
// failed job shows string 108 with the error's code, name and message.
int exportWithDialog(AppContext* context);
