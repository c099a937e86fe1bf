#include "shell/sollex_doc.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/base/app_services.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/security/security.h"
#include "core/security/security_keys.h"
#include "core/security/security_settings.h"
#include "core/text/istr_convert.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/colour/colour_convert.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/model/autosave.h"
#include "doc/model/document_access.h"
#include "doc/model/document_info.h"
#include "doc/write/save.h"
#include "edit/engine/edit_engine.h"
#include "edit/justify/justify.h"
#include "edit/query/select_query.h"
#include "export/services/export_services.h"
#include "shell/app_context.h"
#include "shell/clipboard_owner.h"
#include "shell/entry_points.h"
#include "shell/frame_slot.h"
#include "shell/message_boxes.h"
#include "shell/prefs_choices.h"
#include "shell/progress_callbacks.h"
#include "shell/prompt.h"
#include "shell/string_table.h"
#include "shell/window_position.h"

namespace {

CSollexVantaDoc* gCurrent = nullptr;
std::string gDataRoot;
DocFileLayer gRealFiles;
DocFileLayer* gFiles = &gRealFiles;

// A password is asked for at most this often before the open gives up.
constexpr int kPasswordTries = 16;

// The data files the toolkit reads: CMaps, the fallback font, the built-in fonts.
void SetUpFonts() {
  if (gDataRoot.empty()) return;
  std::filesystem::path data = gDataRoot;
  fpSetCMapDir((data / "cmaps").c_str());
  fpSetUniFontPath((data / "fonts" / "unifont.ufnt").c_str());
  fpSetBuiltInFontDir((data / "fonts").c_str());
  trvClearError();
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A toolkit text (heap, C) as a string; empty for null.
std::string takeText(char* text) {
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

// The open passwords of the engine, kept while an open tries others.
class SavedOpenPasswords {
 public:
  SavedOpenPasswords() {
    userLength_ = fpGetOpenPassword(user_);
    ownerLength_ = fpGetOpenOwnerPassword(owner_);
  }
  void restore() const {
    fpSetOpenPassword(user_, userLength_);
    fpSetOpenOwnerPassword(owner_, ownerLength_);
  }

 private:
  char user_[kPasswordMaxLength + 1] = {};
  char owner_[kPasswordMaxLength + 1] = {};
  int userLength_ = 0, ownerLength_ = 0;
};

// A document's passwords to save with, so that the reopen of an encrypted
// result succeeds and the next save encrypts with them again.
struct DocPasswords {
  explicit DocPasswords(FPDoc* doc) {
    userLength = fpDocGetUserPassword(doc, user);
    ownerLength = fpDocGetOwnerPassword(doc, owner);
  }
  void setForOpen() const {
    fpSetOpenPassword(user, userLength);
    fpSetOpenOwnerPassword(owner, ownerLength);
  }
  void setOn(FPDoc* doc) const {
    fpDocSetUserPassword(doc, user, userLength);
    fpDocSetOwnerPassword(doc, owner, ownerLength);
  }
  char user[kSecPasswordMaxBytes + 1] = {};
  char owner[kSecPasswordMaxBytes + 1] = {};
  int userLength = 0, ownerLength = 0;
};

void showStatus(int id) { setStatusText(loadStringA(id)); }

// The user's name becomes the change log's author of what is written.
void setChangeLogUser() {
  char16_t* name = utf8toistrAlloc(getUserName().c_str());
  fpSetUserName(name);
  std::free(name);
}

std::string saveRestoringMessage() {
  char text[2048];
  std::snprintf(text, sizeof text, loadStringA(kStrSaveRestoring), trvErrorString(), trvGetErrorMsg());
  return text;
}

constexpr const char* kAutosaveOffer =
    "An 'autosave' backup of this file exists from a\nprevious editing session.\n\nWould you like to open the "
    "backup instead?";

// Why `path` did not open: a file that is not there is named as missing;
// any other failure names the file and the toolkit's reason.
void tellOpenFailure(const std::string& path) {
  if (!trvFileExists(path.c_str())) {
    showMessage(fileNotFoundMessage(path).c_str());
    return;
  }
  showAppMessage(std::string(loadStringA(kStrCannotLoadPdf)) + "\n" + path, nullptr, false, true);
}

// The CMYK profile of the data folder; empty when it is not installed.
std::string installedCmykProfile() {
  const std::string cmyk = gDataRoot.empty() ? "" : gDataRoot + "/profiles/USWebCoatedSWOP.icc";
  return !cmyk.empty() && trvFileExists(cmyk.c_str()) ? cmyk : "";
}

// The colour converters of the renderer: the built-in sRGB profile, and the
// CMYK profile of the data folder when it is installed (without it CMYK
// converts by formula rather than every open failing).
int setColourProfiles() {
  const std::string cmyk = installedCmykProfile();
  return fpColourSetUp(nullptr, cmyk.empty() ? nullptr : cmyk.c_str());
}

}  // namespace

int DocFileLayer::copyFile(const std::string& from, const std::string& to) {
  return trvFileCopy(from.c_str(), to.c_str());
}

int DocFileLayer::saveDocument(FPDoc* doc, const std::string& path, bool autosave) {
  return autosave ? fpDocWriteAutosave(doc, path.c_str()) : fpDocSave(path.c_str(), doc, 0, 0, 0);
}

std::time_t DocFileLayer::now() { return std::time(nullptr); }

void setDocFileLayer(DocFileLayer* layer) { gFiles = layer ? layer : &gRealFiles; }

void setUpToolkitData(const std::string& dataRoot) {
  gDataRoot = dataRoot;
  fpEditAddEngineParts();
  // The layout document's annotation items, analysis and export services
  // join before the toolkit record starts.
  trvDocJoinToolkit();
  trvAnalysisJoinToolkit();
  trvExportJoinToolkit();
}

void makeColourTransformAhead() {
  const std::string cmyk = installedCmykProfile();
  if (!cmyk.empty()) fpColourMakeAhead(nullptr, cmyk.c_str());
}

uint32_t docAnalysisFlags() { return trvDocGetDefaultFlags() & ~uint32_t{kDocRemoveOverprint}; }

bool askDocumentPassword(int attempt, const std::string& fileName, std::string* password) {
  PasswordQuestion question;
  question.caption = "Password - " + fileName;
  question.failedAttempts = attempt;
  return appPrompt().password(question, password);
}

bool isSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

int makeBackupCopy(const std::string& path) {
  if (path.empty()) return trvSetError(kErrBadFilename, "Invalid filename for backup");
  const std::filesystem::path file = path;
  const std::string backup = (file.parent_path() / ("Backup of " + file.filename().string())).string();
  if (trvFileExists(backup.c_str())) return 0;
  showStatus(kStrCreatingBackup);
  const int rc = gFiles->copyFile(path, backup);
  restoreStatusIdleText();
  return rc;
}

std::string newDocumentTemplate(const std::string& dataFolder) {
  return (std::filesystem::path(dataFolder) / "New Document.pdf").string();
}

CSollexVantaDoc::CSollexVantaDoc() = default;

void CSollexVantaDoc::LayoutRelease::operator()(TRVDoc* layout) const { trvDocRelease(layout); }

CSollexVantaDoc::~CSollexVantaDoc() {
  EndHistory();
  annots_.reset();
  layout_.reset();
  doc_.reset();
  ReleaseToolkit();
  if (gCurrent == this) {
    gCurrent = nullptr;
    setDocumentPath(nullptr);
  }
}

int CSollexVantaDoc::OnOpenDocument(const std::string& path) {
  untitled_ = false;
  // The copied objects on the clipboard name a file of the document open now.
  clearOwnClipboard();
  if (int rc = OpenFile(path)) {
    tellOpenFailure(path);
    return rc;
  }
  modified_ = fromAutosave_;
  autosave_.Start(0);
  if (view_) view_->ShowDocument(doc_.get(), DocViewPosition{});
  PushHistory();
  return 0;
}

int CSollexVantaDoc::OpenFile(const std::string& path) {
  if (!trvFileExists(path.c_str())) return trvSetError(kErrOpenFailed, "File does not exist");
  return OpenWithBackupCheck(path);
}

int CSollexVantaDoc::OpenWithBackupCheck(const std::string& path) {
  showStatus(kStrLoading);
  const SavedOpenPasswords saved;
  fpSetOpenPassword(nullptr, 0);
  fpSetOpenOwnerPassword(nullptr, 0);
  if (int rc = SetUpToolkit()) {
    restoreStatusIdleText();
    return rc;
  }
  folvo::OpenDocPtr opened;
  std::string openedPath = path;
  if (fpAutosaveIsNewer(path.c_str()) &&
      appPrompt().message({kAutosaveOffer, loadStringA(kStrAppTitle), PromptIcon::Question, PromptButtons::YesNo}) ==
          PromptAnswer::Yes) {
    if (OpenAutosaveCopy(path, &opened) == 0) {
      openedPath = takeText(fpDocMakeCopyName(path.c_str(), "(recovered)"));
    } else {
      showAppMessage("Failed to open backup. Opening original instead", nullptr, false, true);
    }
  }
  const bool recovered = opened != nullptr;
  if (!opened) {
    if (int rc = OpenProtected(path, &opened)) {
      // A failed open keeps the document that was open, with its password.
      if (doc_) saved.restore();
      restoreStatusIdleText();
      return rc;
    }
  }
  // The history goes with the document it was made in.
  EndHistory();
  TakeDocument(std::move(opened), openedPath);
  StartHistory();
  fromAutosave_ = recovered;
  restoreStatusIdleText();
  return 0;
}

int CSollexVantaDoc::SetUpToolkit() {
  if (engine_.code()) return engine_.code();
  if (!toolkitHeld_) {
    const AppContext* context = getAppContext();
    if (int rc = ravlinInit(contextWordListPath(context), nullptr, nullptr, nullptr)) return rc;
    toolkitHeld_ = true;
    if (context) applyEnginePrefs(context);
    if (int rc = setColourProfiles()) return rc;
  }
  SetUpFonts();
  return 0;
}

void CSollexVantaDoc::ReleaseToolkit() {
  if (!toolkitHeld_) return;
  ravlinTerm();
  freeColourConverters();
  toolkitHeld_ = false;
}

CSollexVantaDoc::LayoutPtr CSollexVantaDoc::MakeLayout(FPDoc* pdf, const std::string& path, uint32_t flags) {
  LayoutPtr layout(trvDocCreate(nullptr, flags, pdf));
  if (layout && trvDocSetFileName(layout.get(), path.c_str()) != 0) layout.reset();
  return layout;
}

TRVDoc* CSollexVantaDoc::GetTRVDoc() {
  if (doc_ && !layout_ && !layoutDetached_) layout_ = MakeLayout(doc_.get(), path_, docAnalysisFlags());
  return layout_.get();
}

void CSollexVantaDoc::DetachLayout() {
  layout_.reset();
  layoutDetached_ = true;
}

int CSollexVantaDoc::CreateLayout() {
  if (!doc_) return trvSetError(kErrInvalidArgument, "No document");
  layout_ = MakeLayout(doc_.get(), path_, 0);
  layoutDetached_ = false;
  return layout_ ? 0 : trvGetError();
}

int CSollexVantaDoc::RebuildLayout() {
  DetachLayout();
  return CreateLayout();
}

void CSollexVantaDoc::UpdatePathFromToolkit() {
  const char* name = doc_ ? fpDocGetFileName(doc_.get()) : nullptr;
  if (name) path_ = name;
}

int CSollexVantaDoc::LoadAnnotations() {
  annots_.reset();
  annotsLoaded_ = doc_ != nullptr;
  if (!doc_) return 0;
  trvClearError();
  annots_.reset(trvAnnotReadFromDoc(nullptr, doc_.get()));
  return annots_ ? 0 : trvGetError();
}

// The notes are written by the view's widgets, which hold the notes of the
// page shown; the list read here gives the links and boxes (a note of it
// may be older than what the view wrote).
int CSollexVantaDoc::WriteAnnotations() {
  if (int rc = view_ ? view_->SaveNoteWidgets() : 0) return rc;
  if (!annotsLoaded_ || !annots_) return 0;
  FPName* text = fpNameIntern("Text");
  for (AnnotItem* item = annots_.get(); item; item = trvAnnotNext(item)) {
    if (item->subtype == text) continue;
    if (int rc = trvAnnotWriteToDoc(item, doc_.get())) return rc;
  }
  return trvAnnotDeleteRemoved(annots_.get(), doc_.get());
}

AnnotItem* CSollexVantaDoc::GetAnnotList() {
  if (!annotsLoaded_) LoadAnnotations();
  return annots_.get();
}

void CSollexVantaDoc::DropTools() {
  resetFindState();
  if (view_) view_->DeleteTools();
  annots_.reset();
  annotsLoaded_ = false;
}

void CSollexVantaDoc::RestorePosition(const DocViewPosition& position) {
  if (view_) view_->ShowDocument(doc_.get(), position);
}

int CSollexVantaDoc::OpenAutosaveCopy(const std::string& path, folvo::OpenDocPtr* out) {
  out->reset(fpDocOpenAutosave(path.c_str()));
  return *out ? 0 : trvGetError();
}

int CSollexVantaDoc::OpenProtected(const std::string& path, folvo::OpenDocPtr* out) {
  bool withPassword = false;
  for (int attempt = 0;; ++attempt) {
    out->reset(fpDocOpen(path.c_str()));
    if (*out) {
      openedWithPassword_ = withPassword;
      return 0;
    }
    const int rc = trvGetError();
    if (rc != kErrMismatch) return rc;
    if (attempt == 0 && path.find("(autosave)") != std::string::npos) {
      showAppMessage(loadStringA(kStrAutosaveNeedsPassword), nullptr, false, false);
    }
    std::string password;
    if (attempt == kPasswordTries || !askDocumentPassword(attempt, fileNameOf(path), &password)) {
      return trvSetError(kErrMismatch, "No password given for '%s'", fileNameOf(path).c_str());
    }
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
    withPassword = true;
  }
}

void CSollexVantaDoc::TakeDocument(folvo::OpenDocPtr doc, const std::string& path) {
  DropTools();
  layout_.reset();
  layoutDetached_ = false;
  doc_ = std::move(doc);
  // Its text is laid out under the preference from the start; a later
  // change of it lays every story out again at its next re-flow.
  if (doc_) fpTLSetHyphenation(doc_.get(), getAppContext()->prefs.hyphenation);
  path_ = path;
  gCurrent = this;
  setDocumentPath(path.c_str());
}

bool CSollexVantaDoc::OnNewDocument() { return InitNewDocument(); }

bool CSollexVantaDoc::InitNewDocument() {
  const std::string blank = newDocumentTemplate(getAppContext()->dataFolder);
  if (OpenFile(blank)) {
    tellOpenFailure(blank);
    return false;
  }
  untitled_ = true;
  fromAutosave_ = false;
  modified_ = false;
  autosave_.Start(0);
  if (view_) view_->ShowDocument(doc_.get(), DocViewPosition{});
  PushHistory();
  ResetNewDocumentInfo();
  return true;
}

// The template's information is not the new document's: the program made
// it, the user wrote it, now.
void CSollexVantaDoc::ResetNewDocumentInfo() {
  const std::unique_ptr<char16_t, decltype(&std::free)> author(
      hasUserName() ? utf8toistrAlloc(getUserName().c_str()) : nullptr, &std::free);
  if (fpDocResetInfo(doc_.get(), kNewDocumentCreator, author.get())) trvClearError();
}

bool CSollexVantaDoc::OnSaveDocument(const std::string& target) {
  if (!doc_ || target.empty()) return false;
  // The blank template is never written: an untitled document has no file of its own.
  const bool sameFile = !untitled_ && isSameFile(target, path_);
  if (sameFile && makeBackupCopy(target)) {
    showAppMessage(loadStringA(kStrCannotWriteDisk), nullptr, false, true);
    return false;
  }
  showStatus(kStrSaving);
  std::string fallback;
  if (sameFile) {
    char name[4096];
    if (trvTempName(name, sizeof name)) {
      showAppMessage(loadStringA(kStrNoFallbackCopy), nullptr, false, true);
      restoreStatusIdleText();
      return false;
    }
    fallback = name;
    if (gFiles->copyFile(path_, fallback)) {
      trvRemove(fallback.c_str());
      showAppMessage(loadStringA(kStrNoDocumentBackup), nullptr, false, true);
      restoreStatusIdleText();
      return false;
    }
  }
  const bool saved = WriteAndReopen(target, sameFile, fallback);
  if (!fallback.empty()) trvRemove(fallback.c_str());
  restoreStatusIdleText();
  return saved;
}

bool CSollexVantaDoc::WriteAndReopen(const std::string& target, bool sameFile, const std::string& fallback) {
  const DocViewPosition position = view_ ? view_->GetPosition() : DocViewPosition{};
  if (view_) view_->ResetTools(0);
  const DocPasswords passwords(doc_.get());
  setChangeLogUser();
  if (WriteAnnotations() || gFiles->saveDocument(doc_.get(), target, false)) {
    // The toolkit left the target as it was; the changes stay open here.
    fpDocClearWrittenMarks(doc_.get());
    showAppMessage(loadStringA(kStrErrorSaving), nullptr, false, true);
    return false;
  }
  const SavedOpenPasswords saved;
  passwords.setForOpen();
  folvo::OpenDocPtr reopened(fpDocOpen(target.c_str()));
  if (!reopened) {
    const std::string message = saveRestoringMessage();
    saved.restore();
    // The file as it was comes back; the changes stay open here.
    if (sameFile) gFiles->copyFile(fallback, target);
    showAppMessage(message, nullptr, false, false);
    return false;
  }
  passwords.setOn(reopened.get());
  TakeDocument(std::move(reopened), target);
  untitled_ = false;
  fromAutosave_ = false;
  modified_ = false;
  autosave_.Start(fpSelectGetChangeCount(doc_.get()));
  RestorePosition(position);
  return true;
}

bool CSollexVantaDoc::AutoSave() {
  const AppPrefs& prefs = getAppContext()->prefs;
  if (!prefs.doAutoSave) return false;
  if (!view_ || !doc_ || untitled_) return false;
  const std::time_t now = gFiles->now();
  if (!autosave_.Due(now, modified_, fpSelectGetChangeCount(doc_.get()), prefs.autoSaveInterval)) return false;
  showStatus(kStrAutoSaving);
  toggleWaitCursor();
  setChangeLogUser();
  const int rc = gFiles->saveDocument(doc_.get(), path_, true);
  if (rc) showAppMessage("AutoSave failed", nullptr, false, true);
  fpDocClearWrittenMarks(doc_.get());
  restoreStatusIdleText();
  toggleWaitCursor();
  // The count as the write left it: its own preparation counts too.
  autosave_.Written(now, fpSelectGetChangeCount(doc_.get()));
  return rc == 0;
}

void CSollexVantaDoc::CloseLayout() {
  if (!doc_) return;
  EndHistory();
  // The view lets go of its page first: the page belongs to the document.
  if (view_) view_->ShowDocument(nullptr, DocViewPosition{});
  DropTools();
  layout_.reset();
  // Closing the PDF document removes its autosave copy.
  doc_.reset();
  path_.clear();
  untitled_ = false;
  fromAutosave_ = false;
  modified_ = false;
  if (gCurrent == this) {
    gCurrent = nullptr;
    setDocumentPath(nullptr);
  }
}

void CSollexVantaDoc::OnCloseDocument() {
  CloseLayout();
  ReleaseToolkit();
}

std::string CSollexVantaDoc::GetTitle() const { return fileNameOf(path_); }

int CSollexVantaDoc::GetPageCount() const { return doc_ ? doc_->pageCount : 0; }

CSollexVantaDoc* getDocInstance() { return gCurrent; }
