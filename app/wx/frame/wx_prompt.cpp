/*
 * Puts the program's questions to the user as modal dialogs, so a call returns once its dialog is
 * closed. The common pattern builds the dialog with the main window as owner, shows it, and copies
 * the result through the caller's pointer after OK; a cancel returns false and leaves the caller's
 * value as it was. Where that pointer also supplies the starting value, it is read before the
 * dialog is shown. Some dialogs instead receive the caller's object itself, and the method then
 * reports just whether OK ended them.
 */
#include "wx/frame/wx_prompt.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "wx/dialogs/filter_file_dialog.h"
#include "wx/dialogs/drop_file_dialog.h"
#include "wx/dialogs/about_box.h"
#include "wx/dialogs/article_dialogs.h"
#include "wx/dialogs/change_log_dialog.h"
#include "wx/dialogs/colour_picker.h"
#include "wx/dialogs/decoration_dialog.h"
#include "wx/dialogs/doc_props_dialog.h"
#include "wx/dialogs/drop_file_dialog.h"
#include "wx/dialogs/export_as_dialog.h"
#include "wx/dialogs/export_progress_dialog.h"
#include "wx/dialogs/feedback_dialog.h"
#include "wx/dialogs/folder_browser.h"
#include "wx/dialogs/go_to_page_dialog.h"
#include "wx/dialogs/image_props_dialog.h"
#include "wx/dialogs/insert_pages_dialog.h"
#include "wx/dialogs/note_dialog.h"
#include "wx/dialogs/page_range_dialog.h"
#include "wx/dialogs/place_page_dialog.h"
#include "wx/dialogs/prefs_dialog.h"
#include "wx/dialogs/print_dialog_window.h"
#include "wx/dialogs/password_dialog.h"
#include "wx/dialogs/reorder_page_dialog.h"
#include "wx/dialogs/resize_page_dialog.h"
#include "wx/dialogs/security_dialog.h"
#include "wx/dialogs/spell_check_dialog.h"
#include "wx/dialogs/user_name_dialog.h"
#include "wx/dialogs/text_spacing_dialogs.h"

namespace {

// None leaves the switch and shares the final return, so a value outside the cases would also give
// a box without an icon.
long iconStyle(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Exclamation:
      return wxICON_EXCLAMATION;
    case PromptIcon::Stop:
      return wxICON_ERROR;
    case PromptIcon::Question:
      return wxICON_QUESTION;
    case PromptIcon::None:
      break;
  }
  return wxICON_NONE;
}

// Boxes are owned by the main window when there is one.
wxWindow* owner() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// A message is owned by the window that has the focus (a dialog refusing
// an entry), so that closing it gives the focus back there; else by the
// main window.
wxWindow* messageOwner() {
  // Null when no window of this program has the focus; the message then falls back to the main
  // window.
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* top = focus ? wxGetTopLevelParent(focus) : nullptr;
  return top ? top : owner();
}

}  // namespace

// Maps the wanted buttons to a wxWidgets style, and the button pressed back to a PromptAnswer. The
// result is read according to the button set, because closing a box without pressing a button must
// also yield an answer that set allows.
PromptAnswer WxPrompt::message(const PromptMessage& message) {
  // Told before the box opens, since ShowModal holds this method up until the user answers.
  tellOnStandardError(message);
  // Save / Don't Save / Cancel is a yes-no-cancel box with other labels: Save comes back as
  // wxID_YES and so as Yes, Don't Save as No.
  const bool threeWay =
      message.buttons == PromptButtons::YesNoCancel || message.buttons == PromptButtons::SaveDontSaveCancel;
  long buttons = message.buttons == PromptButtons::YesNo     ? wxYES_NO
                 : threeWay                                  ? wxYES_NO | wxCANCEL
                 : message.buttons == PromptButtons::OkCancel ? wxOK | wxCANCEL
                                                              : wxOK;
  wxMessageDialog box(messageOwner(), wxString::FromUTF8(message.text), wxString::FromUTF8(message.caption),
                      buttons | iconStyle(message.icon));
  if (message.buttons == PromptButtons::SaveDontSaveCancel) box.SetYesNoCancelLabels("&Save", "Do&n't Save", "Cancel");
  int answer = box.ShowModal();
  // A box with one button has one answer, however it was closed.
  if (message.buttons == PromptButtons::Ok) return PromptAnswer::Ok;
  if (message.buttons == PromptButtons::OkCancel) return answer == wxID_OK ? PromptAnswer::Ok : PromptAnswer::Cancel;
  // Has to come before the last line, which would turn a cancel into No. A plain yes-no box has no
  // Cancel to report, so whatever is not Yes counts as No there.
  if (answer == wxID_CANCEL && threeWay) return PromptAnswer::Cancel;
  return answer == wxID_YES ? PromptAnswer::Yes : PromptAnswer::No;
}

// The count of failed attempts goes to the dialog; asking again after a wrong password is left to
// the caller.
bool WxPrompt::password(const PasswordQuestion& question, std::string* password) {
  PasswordDlg dialog(question.failedAttempts, owner());
  dialog.SetTexts(wxString::FromUTF8(question.caption), wxString::FromUTF8(question.prompt));
  if (dialog.ShowModal() != wxID_OK) return false;
  *password = dialog.GetPassword().utf8_string();
  return true;
}

// The name is both the dialog's first text and the result.
bool WxPrompt::userName(std::string* name) {
  CUserNameDialog dialog(owner(), wxString::FromUTF8(*name));
  if (dialog.ShowModal() != wxID_OK) return false;
  *name = dialog.GetUserName().utf8_string();
  return true;
}

bool WxPrompt::folder(const std::string& title, std::string* folder) {
  return browseForExportFolder(owner(), wxString::FromUTF8(title), folder);
}

bool WxPrompt::exportAs(int pageCount, const std::string& note, ExportAsChoice* choice) {
  CExportAsDialog dialog(owner(), pageCount, wxString::FromUTF8(note));
  if (dialog.ShowModal() != wxID_OK) return false;
  *choice = dialog.GetChoice();
  return true;
}

// Choose fills the path itself. The filter entry is written back just after a choice, so the
// caller learns which file type was picked, and a cancel keeps the earlier entry.
bool WxPrompt::saveFile(SaveFileQuestion* question, std::string* path) {
  CFilterFileDialog dialog(owner(), question->title, question->folder, question->defaultName, question->filter,
                           question->filterEntry, wxFD_SAVE);
  if (!dialog.Choose(path)) return false;
  question->filterEntry = dialog.filterIndex;
  return true;
}

bool WxPrompt::placePage(const std::string& path, int pageCount, int* page) {
  CPlacePageDialog dialog(owner(), path, pageCount);
  if (dialog.ShowModal() != wxID_OK) return false;
  *page = dialog.GetPage();
  return true;
}

// Asks for an existing file, starting with no folder, no name and filter entry 0. The entry picked
// is not reported, as the question is const.
bool WxPrompt::openFileName(const OpenFileQuestion& question, std::string* path) {
  CFilterFileDialog dialog(owner(), question.title, "", "", question.filter, 0, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dialog.Choose(path);
}

// Unlike openFileName, starts from the question's folder and filter entry, reports the entry back,
// and does not ask for the file to exist.
bool WxPrompt::chooseFile(OpenFileQuestion* question, std::string* path) {
  CFilterFileDialog dialog(owner(), question->title, question->folder, "", question->filter, question->filterEntry,
                           wxFD_OPEN);
  if (!dialog.Choose(path)) return false;
  question->filterEntry = dialog.filterIndex;
  return true;
}

// The page passed in is what the dialog starts from, so the caller must set it first.
bool WxPrompt::goToPage(int pageCount, int* page) {
  CGoToPageDialog dialog(owner(), pageCount, *page);
  if (dialog.ShowModal() != wxID_OK) return false;
  *page = dialog.GetPage();
  return true;
}

namespace {

// The rvalue reference lets a caller build the dialog inside the call; that temporary lives until
// the call returns, which covers ShowModal. The answer is handed over as text, with no conversion
// to a number here.
bool askNumber(CNumberDialog&& dialog, std::string* text) {
  if (dialog.ShowModal() != wxID_OK) return false;
  *text = dialog.Text();
  return true;
}

}  // namespace

// The dialog works with the caller's rules through the pointer, so nothing is copied back here.
// The same holds for line spacing and decoration.
bool WxPrompt::letterSpacing(LetterSpacingRules* rules) {
  CLetterSpacingDialog dialog(owner(), rules);
  return dialog.ShowModal() == wxID_OK;
}

bool WxPrompt::lineSpacing(LeadingRules* rules) {
  CLeadingDialog dialog(owner(), rules);
  return dialog.ShowModal() == wxID_OK;
}

bool WxPrompt::decoration(DecorationRules* rules) {
  CDecorationDialog dialog(owner(), rules);
  return dialog.ShowModal() == wxID_OK;
}

bool WxPrompt::spaceAfter(std::string* text) {
  // The dialog is built from the old text before askNumber overwrites it through the same pointer.
  return askNumber(CNumberDialog(owner(), kSpaceAfterDialog, *text), text);
}

bool WxPrompt::fontSize(std::string* text) { return askNumber(CFontSizeDialog(owner(), *text), text); }

bool WxPrompt::articleProperties(ArticleInfo* info) {
  CArticlePropsDialog dialog(owner(), *info);
  if (dialog.ShowModal() != wxID_OK) return false;
  *info = dialog.GetInfo();
  return true;
}

// The result of ShowModal is not looked at: the answer is what GetChoice holds once the dialog has
// closed, a cancel included.
int WxPrompt::deleteArticle(bool singleBead) {
  CBoxChoiceDialog dialog(owner());
  dialog.SetSingleBead(singleBead);
  dialog.ShowModal();
  return dialog.GetChoice();
}

bool WxPrompt::reorderPages(int pageCount, int current, ReorderAnswer* answer) {
  CReorderPageDialog dialog(owner(), pageCount, current);
  if (dialog.ShowModal() != wxID_OK) return false;
  *answer = dialog.GetAnswer();
  return true;
}

bool WxPrompt::resizePages(const ResizeQuestion& question, ResizeAnswer* answer) {
  CResizePageDialog dialog(owner(), question);
  if (dialog.ShowModal() != wxID_OK) return false;
  *answer = dialog.GetAnswer();
  return true;
}

// A cancel has a value of its own, kDropNothing, and not the choice passed in.
int WxPrompt::dropFile(const std::string& path, int choice) {
  CDropFileDialog dialog(owner(), path, choice);
  return dialog.ShowModal() == wxID_OK ? dialog.GetChoice() : kDropNothing;
}

bool WxPrompt::insertPages(const InsertPagesQuestion& question, InsertPagesAnswer* answer) {
  CInsertPagesDialog dialog(owner(), question);
  if (dialog.ShowModal() != wxID_OK) return false;
  *answer = dialog.GetAnswer();
  return true;
}

bool WxPrompt::pageRange(const PageRangeQuestion& question, PageRangeAnswer* answer) {
  // The factory returns the dialog by pointer, which is freed on return, after the answer has been
  // copied out.
  std::unique_ptr<CPageRangeDialog> dialog = makePageRangeDialog(owner(), question);
  if (dialog->ShowModal() != wxID_OK) return false;
  *answer = dialog->GetAnswer();
  return true;
}

// The argument holds the print settings and is not the window shown. PrintDialogWindow is built
// from it, and Apply carries the entries back after OK, so a cancelled print leaves the settings
// untouched.
bool WxPrompt::printDialog(CFolvoPrintDialog* dialog) {
  PrintDialogWindow window(owner(), *dialog);
  if (window.ShowModal() != wxID_OK) return false;
  window.Apply(dialog);
  return true;
}

// The dialog gets the document itself, so no answer structure comes back, just whether OK was
// pressed.
bool WxPrompt::securitySettings(FPDoc* doc) {
  CSecurityDialog dialog(owner(), doc);
  return dialog.ShowModal() == wxID_OK;
}

bool WxPrompt::preferences(PrefsChoices* choices) {
  CFolvoPrefsDialog dialog(owner(), *choices);
  if (dialog.ShowModal() != wxID_OK) return false;
  *choices = dialog.GetChoices();
  return true;
}

// Of the four arguments, just the entries can change; the properties, log and security details are
// const and there to be shown.
bool WxPrompt::documentProperties(const DocumentProperties& shown, const std::vector<ChangeLogRow>& log,
                                  const SecurityDetails& security, DocumentInfoEntries* entries) {
  CDocPropsDialog dialog(owner(), shown, log, security, *entries);
  if (dialog.ShowModal() != wxID_OK) return false;
  *entries = dialog.GetEntries();
  return true;
}

// The unnamed dialog lives to the end of the statement, so it outlasts ShowModal.
void WxPrompt::changeLog(const std::vector<ChangeLogRow>& rows) { CChangeLogDialog(owner(), rows).ShowModal(); }

bool WxPrompt::objectAttributes(ObjectAttributes* attributes) {
  CColourPickerLineWidth dialog(owner(), *attributes);
  if (dialog.ShowModal() != wxID_OK) return false;
  *attributes = dialog.GetChoice();
  return true;
}

bool WxPrompt::noteProperties(NoteProperties* properties) {
  CNoteDialog dialog(owner(), *properties);
  if (dialog.ShowModal() != wxID_OK) return false;
  *properties = dialog.GetProperties();
  return true;
}

void WxPrompt::imageProperties(const std::vector<ImagePropertyRow>& rows) {
  CImagePropsDialog(owner(), rows).ShowModal();
}

void WxPrompt::aboutBox(float version) { CAboutBox(version, owner()).ShowModal(); }

void WxPrompt::feedback(float version) { CSuggestionsDHtmlDialog(owner(), version).ShowModal(); }

// The rules go in by reference and the way the dialog was closed is not reported.
void WxPrompt::spelling(SpellCheckRules* rules) { CSpellCheckDialog(owner(), *rules).ShowModal(); }

// The number from the export's own modal run is passed on unchanged.
int WxPrompt::exportProgress(AppContext* context, ExportDialogJob job) { return runExportProgressModal(context, job); }
