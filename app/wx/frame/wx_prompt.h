/*
 * Declares the wxWidgets side of AppPrompt, so code that has to ask something can call that
 * interface without naming a dialog class. Input arrives by value or const reference, and answers
 * go back through pointer parameters beside the return value. The class has no fields, so nothing
 * is remembered here from one question to the next.
 */
#pragma once
// The prompt of the running program: questions become modal dialogs, owned
// by the main window when there is one.
#include "shell/prompt.h"

// Each method is marked override, so a signature changed in AppPrompt alone stops the build here
// instead of quietly adding a second function.
class WxPrompt : public AppPrompt {
 public:
  PromptAnswer message(const PromptMessage& message) override;
  bool password(const PasswordQuestion& question, std::string* password) override;
  bool userName(std::string* name) override;
  bool folder(const std::string& title, std::string* folder) override;
  bool exportAs(int pageCount, const std::string& note, ExportAsChoice* choice) override;
  // The question is passed by pointer and not const, so its fields can change during the call;
  // read them again afterwards.
  bool saveFile(SaveFileQuestion* question, std::string* path) override;
  bool placePage(const std::string& path, int pageCount, int* page) override;
  bool openFileName(const OpenFileQuestion& question, std::string* path) override;
  // Unlike openFileName, this can write to the question as well as to the path.
  bool chooseFile(OpenFileQuestion* question, std::string* path) override;
  bool goToPage(int pageCount, int* page) override;
  bool letterSpacing(LetterSpacingRules* rules) override;
  bool lineSpacing(LeadingRules* rules) override;
  bool decoration(DecorationRules* rules) override;
  bool spaceAfter(std::string* text) override;
  bool fontSize(std::string* text) override;
  bool articleProperties(ArticleInfo* info) override;
  int deleteArticle(bool singleBead) override;
  bool reorderPages(int pageCount, int current, ReorderAnswer* answer) override;
  bool resizePages(const ResizeQuestion& question, ResizeAnswer* answer) override;
  int dropFile(const std::string& path, int choice) override;
  bool insertPages(const InsertPagesQuestion& question, InsertPagesAnswer* answer) override;
  bool pageRange(const PageRangeQuestion& question, PageRangeAnswer* answer) override;
  bool securitySettings(FPDoc* doc) override;
  bool printDialog(CFolvoPrintDialog* dialog) override;
  bool preferences(PrefsChoices* choices) override;
  // Only entries can be written through; the shown properties, the log and the security details
  // are read-only input.
  bool documentProperties(const DocumentProperties& shown, const std::vector<ChangeLogRow>& log,
                          const SecurityDetails& security, DocumentInfoEntries* entries) override;
  void changeLog(const std::vector<ChangeLogRow>& rows) override;
  bool objectAttributes(ObjectAttributes* attributes) override;
  bool noteProperties(NoteProperties* properties) override;
  void imageProperties(const std::vector<ImagePropertyRow>& rows) override;
  void aboutBox(float version) override;
  void feedback(float version) override;
  void spelling(SpellCheckRules* rules) override;
  int exportProgress(AppContext* context, ExportDialogJob job) override;
};
