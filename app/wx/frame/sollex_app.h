#pragma once
// The application object: starts the program from its command line, shows
// the main window or runs one hidden job, and cleans up at exit.
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/timer.h>

#include "shell/app_action.h"
#include "shell/app_state.h"
#include "shell/command_line.h"

class CMainFrame;
class CSollexVantaDoc;
class ShownTexts;
class WxClipboard;
class WxProfile;
class WxPrompt;

class CSollexVantaApp : public wxApp, public SollexAppState {
 public:
  CSollexVantaApp();
  ~CSollexVantaApp() override;
  // Starts the toolkit with what its environment tells it for its start
  // (wx/frame/toolkit_start.h): no OpenGL probe, and no accessibility
  // bridge where no assistive technology could reach the program.
  bool Initialize(int& argc, wxChar** argv) override;
  bool OnInit() override;
  int OnExit() override;

  // What the process returns when wxWidgets refused the start: a hidden
  // job's status (shell/hidden_job.h), or 1 when start-up failed.
  static int ExitCode();

  // Starts a second instance of the program on `path`, its window 50 pixels
  // right of and below this one's. The path is one argument of its own.
  void LaunchNewInstance(const std::string& path);

  // The private clipboard marker (shell/clipboard_owner.h).
  static void MarkClipboardOwner();
  static bool IsClipboardOwner();
  static bool ClipboardHasData(const std::string& format);
  static void ClearOwnClipboard();

 private:
  bool InitInstance();
  void ExitInstance();
  void ShowMainWindow(AppAction action, const AppCommandLineInfo& info);
  void OpenDeferred(const std::string& path);
  // A hidden job's document and window (not shown), and their end.
  bool OpenHidden(const AppCommandLineInfo& info);
  void CloseHidden();

  std::unique_ptr<WxProfile> profile_;
  std::unique_ptr<WxPrompt> prompt_;
  std::unique_ptr<WxClipboard> clipboard_;
  std::unique_ptr<ShownTexts> shownTexts_;  // what dialogs show, for the window tests
  std::unique_ptr<CSollexVantaDoc> doc_;
  CMainFrame* frame_ = nullptr;
  wxTimer idleWaker_;  // idle passes (the autosave) while nothing happens
  bool exited_ = false;
};
