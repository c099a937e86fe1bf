#pragma once
// Which progress callbacks an export job's progress record gets, by the
// context's progress mode: 1 the status bar, 2 the export progress dialog,
// any other none.
struct ProgBar;

// The progress mode of the Export As job: the export progress dialog.
constexpr int kProgressDialogMode = 2;

struct ExportProgressCallbacks {
  void (*message)(void* data, int line, const char* text) = nullptr;
  void (*percent)(void* data, int value) = nullptr;
  int (*cancel)(void* data) = nullptr;
  void* data = nullptr;
};

// The callbacks of the mode, their start made (the status bar's idle text,
// the dialog's range and cleared Stop flag).
ExportProgressCallbacks exportProgressCallbacks(int progressMode);

void installExportProgress(ProgBar* bar, int progressMode);
