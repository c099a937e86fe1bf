#pragma once
// Shared pieces of the application's headless tests: a scratch folder per
// test, a document opened in it, hand-made page trees, and a prompt that
// records what it was asked and answers from a script.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/article_props.h"
#include "shell/clipboard_owner.h"
#include "shell/commands/doc_properties.h"
#include "shell/commands/object_attributes.h"
#include "shell/link_opener.h"
#include "shell/note_properties.h"
#include "shell/prefs_choices.h"
#include "shell/print_dialog.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"

namespace folvo::test {

class AppScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("folvo-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// Catalog 1 (with `catalogEntries`) and page tree 2 over the pages, each
// page's own entries in `pages`, numbered from 3 on; the caller adds the
// objects the pages point to.
inline PdfBuilder appPagesBuilder(const std::vector<std::string>& pages, const std::string& catalogEntries = "") {
  PdfBuilder builder;
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) {
    const int number = 3 + static_cast<int>(i);
    kids += (i ? " " : "") + std::to_string(number) + " 0 R";
    builder.object(number, "<< /Type /Page /Parent 2 0 R " + pages[i] + " >>");
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R" + (catalogEntries.empty() ? "" : " " + catalogEntries) + " >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>")
      .trailer("/Root 1 0 R");
  return builder;
}

// Page 1 upright 612 x 792 with a grey square at (100, 600)-(200, 700);
// page 2 the same turned a quarter clockwise. Written to `path`.
inline std::filesystem::path writeUprightAndTurnedPages(const std::filesystem::path& path) {
  return appPagesBuilder({"/MediaBox [0 0 612 792] /Contents 5 0 R", "/MediaBox [0 0 612 792] /Rotate 90 /Contents 5 0 R"})
      .stream(5, "<< >>", "0.5 g 100 600 100 100 re f")
      .write(path);
}

// Answers messages from `answers` (OK once they run out) and records them.
class ScriptedPrompt : public AppPrompt {
 public:
  ScriptedPrompt() { setAppPrompt(this); }
  ~ScriptedPrompt() override { setAppPrompt(nullptr); }
  PromptAnswer message(const PromptMessage& message) override {
    messages.push_back(message);
    if (answers.empty()) return message.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Asked as "caption: prompt", with the refusals counted in
  // `passwordAttempts`.
  bool password(const PasswordQuestion& question, std::string* password) override {
    passwordAttempts.push_back(question.failedAttempts);
    return take(question.caption + ": " + question.prompt, password);
  }
  bool userName(std::string* name) override { return take("user name", name); }
  bool folder(const std::string& title, std::string* folder) override { return take(title, folder); }
  // Asked as the suggested name; answered from `texts`.
  bool saveFile(SaveFileQuestion* question, std::string* path) override {
    return take(question->defaultName, path);
  }
  // Asked as the title; answered from `texts`.
  bool openFileName(const OpenFileQuestion& question, std::string* path) override {
    return take(question.title, path);
  }
  bool pageRange(const PageRangeQuestion& question, PageRangeAnswer* answer) override {
    rangeQuestions.push_back(question);
    if (ranges.empty()) return false;
    *answer = ranges.front();
    ranges.pop_front();
    return true;
  }
  // Insert Pages, answered from `inserts` (none left: Cancel).
  bool insertPages(const InsertPagesQuestion& question, InsertPagesAnswer* answer) override {
    insertQuestions.push_back(question);
    if (inserts.empty()) return false;
    *answer = inserts.front();
    inserts.pop_front();
    return true;
  }
  // The dropped-file dialog, answered from `dropAnswers` (none left: Cancel).
  int dropFile(const std::string& path, int choice) override {
    dropAsked.push_back(path + " " + std::to_string(choice));
    if (dropAnswers.empty()) return kDropNothing;
    const int answer = dropAnswers.front();
    dropAnswers.pop_front();
    return answer;
  }
  // Answered from `pages`; none left means Cancel.
  bool placePage(const std::string& path, int, int* page) override {
    questions.push_back("place " + path);
    if (pages.empty()) return false;
    *page = pages.front();
    pages.pop_front();
    return true;
  }

  // The print dialog as it was offered, then answered by the next of
  // `printChoices` (the user's choices made on it); none left means Cancel.
  bool printDialog(CFolvoPrintDialog* dialog) override {
    printOffers.push_back(*dialog);
    if (printChoices.empty()) return false;
    printChoices.front()(dialog);
    printChoices.pop_front();
    return true;
  }

  // The settings dialogs as they were offered, each confirmed with the
  // next of its edits (the user's changes made on it); none left means
  // Cancel.
  bool preferences(PrefsChoices* choices) override { return offer(choices, prefsOffers, prefsEdits); }
  // Document Security: what `securityWindow` does to the document's
  // settings (its OK); without one, Cancel.
  bool securitySettings(FPDoc* doc) override { return securityWindow && securityWindow(doc); }
  // Document Properties, with the Details beside Security pressed first
  // when `pressSecurityDetails` says so (what they showed then kept in
  // `securityShown`).
  bool documentProperties(const DocumentProperties& shown, const std::vector<ChangeLogRow>& log,
                          const SecurityDetails& security, DocumentInfoEntries* entries) override {
    propertiesShown.push_back(shown);
    changeLogs.push_back(log);
    if (pressSecurityDetails) {
      DocumentProperties refreshed = shown;
      if (security(&refreshed)) securityShown.push_back(refreshed);
    }
    return offer(entries, propertiesOffers, propertiesEdits);
  }
  bool objectAttributes(ObjectAttributes* attributes) override {
    return offer(attributes, attributeOffers, attributeEdits);
  }
  bool articleProperties(ArticleInfo* info) override { return offer(info, articleOffers, articleEdits); }
  bool noteProperties(NoteProperties* properties) override { return offer(properties, noteOffers, noteEdits); }
  // Delete Article, offered with "&Box" or without; answered by the next
  // of `articleChoices` (none left: Cancel).
  int deleteArticle(bool singleBead) override {
    deleteOffers.push_back(singleBead);
    if (articleChoices.empty()) return kBoxChoiceCancel;
    const int choice = articleChoices.front();
    articleChoices.pop_front();
    return choice;
  }
  void changeLog(const std::vector<ChangeLogRow>& rows) override { changeLogs.push_back(rows); }
  void aboutBox(float version) override { aboutVersions.push_back(version); }
  // The Spelling window: what `spellingWindow` does with the rules (the
  // user's buttons), counted.
  void spelling(SpellCheckRules* rules) override {
    ++spellingShown;
    if (spellingWindow) spellingWindow(rules);
  }
  // The export progress window: `progressWindow` when set, else none.
  int exportProgress(AppContext* context, ExportDialogJob job) override {
    return progressWindow ? progressWindow(context, job) : AppPrompt::exportProgress(context, job);
  }

  std::deque<std::function<void(CFolvoPrintDialog*)>> printChoices;
  std::vector<CPrintDialog> printOffers;
  std::deque<std::function<void(PrefsChoices*)>> prefsEdits;
  std::vector<PrefsChoices> prefsOffers;
  std::deque<std::function<void(DocumentInfoEntries*)>> propertiesEdits;
  std::vector<DocumentInfoEntries> propertiesOffers;
  std::vector<DocumentProperties> propertiesShown;
  std::deque<InsertPagesAnswer> inserts;
  std::vector<InsertPagesQuestion> insertQuestions;
  std::deque<int> dropAnswers;
  std::vector<std::string> dropAsked;
  bool pressSecurityDetails = false;
  std::function<bool(FPDoc*)> securityWindow;
  std::vector<DocumentProperties> securityShown;
  std::vector<std::vector<ChangeLogRow>> changeLogs;  // the Change Log's and the Properties' Details
  std::deque<std::function<void(ObjectAttributes*)>> attributeEdits;
  std::vector<ObjectAttributes> attributeOffers;
  std::deque<std::function<void(NoteProperties*)>> noteEdits;
  std::vector<NoteProperties> noteOffers;
  std::deque<std::function<void(ArticleInfo*)>> articleEdits;
  std::vector<ArticleInfo> articleOffers;
  std::deque<int> articleChoices;
  std::vector<bool> deleteOffers;  // each Delete Article: whether "&Box" was left out
  std::vector<float> aboutVersions;
  std::function<void(SpellCheckRules*)> spellingWindow;
  int spellingShown = 0;
  int (*progressWindow)(AppContext* context, ExportDialogJob job) = nullptr;
  std::deque<PromptAnswer> answers;
  std::deque<std::string> texts;  // typed answers; none left means Cancel
  std::deque<int> pages;          // pages chosen to place
  std::deque<PageRangeAnswer> ranges;  // page ranges chosen; none left means Cancel
  std::vector<PageRangeQuestion> rangeQuestions;
  std::vector<PromptMessage> messages;
  std::vector<std::string> questions;
  std::vector<int> passwordAttempts;

 private:
  template <typename Record>
  static bool offer(Record* record, std::vector<Record>& offers, std::deque<std::function<void(Record*)>>& edits) {
    offers.push_back(*record);
    if (edits.empty()) return false;
    edits.front()(record);
    edits.pop_front();
    return true;
  }
  bool take(const std::string& question, std::string* out) {
    questions.push_back(question);
    if (texts.empty()) return false;
    *out = texts.front();
    texts.pop_front();
    return true;
  }
};

// A document opened with the toolkit's data set up first, questions
// answered by a scripted prompt; closed before the scratch folder goes.
class AppDocumentTest : public AppScratchTest {
 protected:
  void TearDown() override {
    doc.reset();
    AppScratchTest::TearDown();
  }
  void OpenDocument(const std::filesystem::path& file) {
    setUpToolkitData("");
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(file.string()), 0);
  }
  ScriptedPrompt prompt;
  std::unique_ptr<CSollexVantaDoc> doc;
};

// One clipboard shared by "instances": formats and bytes, with the opens
// counted so that every operation is seen to close what it opened.
class FakeClipboard : public ClipboardPort {
 public:
  FakeClipboard() { setClipboardPort(this); }
  ~FakeClipboard() override { setClipboardPort(nullptr); }
  bool open() override {
    if (locked || opened) return false;
    opened = true;
    return true;
  }
  void close() override { opened = false; }
  bool has(const std::string& format) override { return data.count(format) != 0; }
  bool read(const std::string& format, std::string* bytes) override {
    auto found = data.find(format);
    if (found == data.end()) return false;
    *bytes = found->second;
    return true;
  }
  void add(const std::string& format, const std::string& bytes) override { data[format] = bytes; }
  void empty() override {
    data.clear();
    ++emptied;
  }

  std::map<std::string, std::string> data;
  bool locked = false;  // another program holds it open
  bool opened = false;
  int emptied = 0;
};

// Records the addresses and files handed to the desktop.
class RecordingOpener : public LinkOpener {
 public:
  RecordingOpener() { setLinkOpener(this); }
  ~RecordingOpener() override { setLinkOpener(nullptr); }
  bool openUri(const std::string& uri) override {
    uris.push_back(uri);
    return true;
  }
  bool openFile(const std::string& path) override {
    files.push_back(path);
    return true;
  }
  std::vector<std::string> uris, files;
};

}  // namespace folvo::test
