#pragma once
// The Export As command: the Export As dialog, the folder or file the
// output goes to, the page range, the job under the progress dialog and its
// failure shown to the user. Every question goes through the prompt.
struct AppContext;

// Export As of the current document: refused with string 143 when the
// document forbids extraction, else exportWithDialog.
void startExportAs(AppContext* context);
// Export Articles: the refusal of a document that forbids extraction; the
// articles' export has no job of its own to run.
void startExportArticles(AppContext* context);

// The Export As flow; a cancelled question ends it without a message, a
// failed job shows string 108 with the error's code, name and message.
void exportWithDialog(AppContext* context);
