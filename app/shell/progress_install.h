#pragma once
// Which progress callbacks an export job's progress record gets, by the
// context's progress mode: 1 the status bar, 2 the export progress dialog,
// any other none.
struct ProgBar;

void installExportProgress(ProgBar* bar, int progressMode);
