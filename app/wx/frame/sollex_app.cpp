#include "wx/frame/sollex_app.h"

#include <vector>

#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "shell/app_context.h"
#include "shell/app_start.h"
#include "shell/clipboard_owner.h"
#include "shell/crash_report.h"
#include "shell/entry_points.h"
#include "shell/export_runner.h"
#include "shell/command_line.h"
#include "shell/hidden_job.h"
#include "shell/message_boxes.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/spell_lookup.h"
#include "shell/string_table.h"
#include "wx/frame/main_frame.h"
#include "wx/frame/shown_texts.h"
#include "wx/frame/toolkit_start.h"
#include "wx/frame/wx_clipboard.h"
#include "wx/frame/wx_profile.h"
#include "wx/frame/wx_prompt.h"
#include "wx/view/sollex_view.h"
#include "wx/base/timing_trace.h"

namespace {

int gExitCode = 1;  // until a hidden job has run

void showWaitCursor(bool shown) {
  if (shown) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace

CSollexVantaApp::CSollexVantaApp() = default;

CSollexVantaApp::~CSollexVantaApp() = default;

int CSollexVantaApp::ExitCode() { return gExitCode; }

bool CSollexVantaApp::Initialize(int& argc, wxChar** argv) {
  const ToolkitStartEnvironment environment;
  return wxApp::Initialize(argc, argv);
}

bool CSollexVantaApp::OnInit() {
  timingMark("window system up");
  setAppState(this);
  SetAppName("Folvo");
  SetVendorName("Tarvel");
  prompt_ = std::make_unique<WxPrompt>();
  setAppPrompt(prompt_.get());
  clipboard_ = std::make_unique<WxClipboard>();
  setClipboardPort(clipboard_.get());
  setWaitCursorHook(showWaitCursor);
  shownTexts_ = std::make_unique<ShownTexts>();
  if (InitInstance()) return true;
  // wxWidgets runs no exit processing after a refused start: do it here.
  ExitInstance();
  return false;
}

int CSollexVantaApp::OnExit() {
  ExitInstance();
  return wxApp::OnExit();
}

bool CSollexVantaApp::InitInstance() {
  AppFolders folders = defaultAppFolders();
  profile_ = std::make_unique<WxProfile>(joinPath(folders.userConfig, "Folvo.ini"));
  setAppProfile(profile_.get());
  setUpToolkitData(folders.program);
  int dataFileFound = 0;
  AppContext* context = initEnvironment(folders, &dataFileFound);
  if (!context) {
    showAppMessage(loadStringA(kStrCannotInitialise), nullptr, false, true);
    return false;
  }
  SetEnvironment(context, dataFileFound);
  installToolkitCalls();
  std::vector<std::string> args;
  std::vector<const char*> argvUtf8;
  for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
  for (const std::string& arg : args) argvUtf8.push_back(arg.c_str());
  AppCommandLineInfo info;
  parseCommandLine(&info, static_cast<int>(argvUtf8.size()), argvUtf8.data());
  AppAction action = classifyAction(info.action);
  if (!actionShowsWindow(action)) {
    const bool withDocument = hiddenJobTakesDocument(action) && OpenHidden(info);
    if (!hiddenJobShowsWindows(action, withDocument)) setAppPrompt(nullptr);
    gExitCode = runHiddenJob(action, GetContext(), hiddenJobBox(info));
    CloseHidden();
    return false;
  }
  makeColourTransformAhead();
  ShowMainWindow(action, info);
  if (!info.joinedParams.empty()) OpenDeferred(info.joinedParams);
  // /page= shows that page (from 1) of the document opened; out of range, the first.
  if (info.page > 0 && doc_->GetFPDoc()) frame_->GetView()->GoToPage(info.page);
  return true;
}

void CSollexVantaApp::ShowMainWindow(AppAction action, const AppCommandLineInfo& info) {
  doc_ = std::make_unique<CSollexVantaDoc>();
  frame_ = new CMainFrame(doc_.get());
  timingMark("main window made");
  SetTopWindow(frame_);
  wxPoint now = frame_->GetPosition();
  if (std::optional<WindowOrigin> origin = shownWindowOrigin(action, info, {now.x, now.y})) {
    frame_->Move(origin->x, origin->y);
  }
  frame_->ActivateFrame(true);
  frame_->Update();
  // The autosave runs on idle passes, which come only after events: a
  // document left alone after a change still gets its copy when it is due.
  idleWaker_.SetOwner(this);
  Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); }, idleWaker_.GetId());
  idleWaker_.Start(5000);
}

// The document of a hidden job, in a main window that stays hidden, at the
// page /page= names (from 1). False without a document or when it does not
// open (the open told why).
bool CSollexVantaApp::OpenHidden(const AppCommandLineInfo& info) {
  if (info.joinedParams.empty()) return false;
  doc_ = std::make_unique<CSollexVantaDoc>();
  frame_ = new CMainFrame(doc_.get());
  SetTopWindow(frame_);
  if (doc_->OnOpenDocument(info.joinedParams) != 0 || !doc_->GetFPDoc()) return false;
  frame_->ShowDocument(doc_.get());
  if (info.page > 0) frame_->GetView()->GoToPage(info.page);
  return true;
}

// The hidden window goes before its document: the document's view is the
// window's.
void CSollexVantaApp::CloseHidden() {
  if (!frame_) return;
  doc_->SetView(nullptr);
  delete frame_;
  frame_ = nullptr;
}

void CSollexVantaApp::OpenDeferred(const std::string& path) {
  doc_->OnOpenDocument(path);
  timingMark("document opened");
  frame_->ShowDocument(doc_.get());
}

void CSollexVantaApp::LaunchNewInstance(const std::string& path) {
  wxPoint origin = frame_ ? frame_->GetScreenPosition() : wxPoint();
  std::vector<std::string> args =
      newInstanceArguments(wxStandardPaths::Get().GetExecutablePath().utf8_string(), path, {origin.x, origin.y});
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  wxExecute(argv.data(), wxEXEC_ASYNC);
}

void CSollexVantaApp::MarkClipboardOwner() { markClipboardOwner(); }

bool CSollexVantaApp::IsClipboardOwner() { return isClipboardOwner(); }

bool CSollexVantaApp::ClipboardHasData(const std::string& format) { return clipboardHasData(format); }

void CSollexVantaApp::ClearOwnClipboard() { clearOwnClipboard(); }

void CSollexVantaApp::ExitInstance() {
  if (exited_) return;
  exited_ = true;
  idleWaker_.Stop();
  // Before the document goes: the file its copied objects name goes with it.
  clearOwnClipboard();
  setClipboardPort(nullptr);
  doc_.reset();
  appCloseSpellChecker();
  freeEnvironment();
  if (profile_) profile_->flush();
  setAppProfile(nullptr);
  setWaitCursorHook(nullptr);
  setAppPrompt(nullptr);
  shownTexts_.reset();
  SetEnvironment(nullptr, 0);
  setAppState(nullptr);
}
