#pragma once
// Every modal dialog of the application (message boxes, questions, the
// settings dialogs, the Spelling window, the export progress) is reached
// through one prompt, so that the rules behind them run and are tested
// without a window. A question's answer comes back as a plain record; a
// dialog never calls the view or the frame. The window layer installs the
// prompt that shows dialogs; tests install one that answers from a script.
#include <functional>
#include <string>
#include <vector>

struct AppContext;
struct ArticleInfo;
struct ChangeLogRow;
class DecorationRules;
struct DocumentInfoEntries;
struct DocumentProperties;
class ExportProgress;
class LeadingRules;
class LetterSpacingRules;
struct FPDoc;
struct ImagePropertyRow;
struct NoteProperties;
struct ObjectAttributes;
struct PrefsChoices;
class SpellCheckRules;

// Details beside Security in Document Properties: the Document Security
// dialog; on OK the properties as they now are into `*shown` and true.
using SecurityDetails = std::function<bool(DocumentProperties* shown)>;

// The job a progress window runs once it shows: the result is the job's.
using ExportDialogJob = int (*)(AppContext* context, ExportProgress* dialog);

enum class PromptIcon { None, Exclamation, Stop, Question };
// SaveDontSaveCancel: the save-changes question; Save answers Yes, Don't
// Save No.
enum class PromptButtons { Ok, YesNo, OkCancel, YesNoCancel, SaveDontSaveCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

// What the Export As dialog asks: the format (a row of kExportPresets),
// the page range (0 all, 1 current page, 2 from-to, counted from 1).
struct ExportAsChoice {
  int format = 0;
  int range = 0;
  int from = 0, to = 0;
};

// A file-save question: the filter ("Name|*.ext|...||"), its entry shown
// first (from 1; in and out), the default extension and name, the starting
// folder. The file need not exist; an existing one is overwritten after
// the user agrees.
struct SaveFileQuestion {
  std::string title;
  std::string filter;
  int filterEntry = 1;
  std::string defaultExtension;
  std::string defaultName;
  std::string folder;
};

// A file-open dialog: its title and filter; for chooseFile also the
// folder it starts in and its filter entry shown first (from 1; 0: the
// first), which becomes the entry chosen.
struct OpenFileQuestion {
  std::string title;
  std::string filter;
  std::string folder{};
  int filterEntry = 0;
};

// Which page-range dialog asks (shell/page_range_rules.h): Rotate and Crop
// Pages also offer every page at once; Plain is the one-page form of the
// insertion questions.
enum class PageRangeKind { Plain, Delete, Extract, Rotate, Crop, Resize };

// A page-range dialog: the document's page count, the current page (from
// 1) the range starts on, and a list to choose one entry from (none: no
// list), `initialChoice` chosen first.
struct PageRangeQuestion {
  PageRangeKind kind = PageRangeKind::Plain;
  std::string title;
  std::string choiceLabel = "Rotate by:";  // what the list chooses
  int pageCount = 0;
  int current = 1;
  std::vector<std::string> choices;
  int initialChoice = 0;
  std::string note;      // a line shown under the pages (Rotate: the page's rotation)
  bool onePage = false;  // one page only: the answer's last is its first
};
// Pages from 1, `first` to `last`, or every page; the chosen list entry (from 0).
struct PageRangeAnswer {
  int first = 1, last = 1, choice = 0;
  bool allPages = false;
};

// The Re-order Pages dialog's answer: pages `first` to `last` (from 1) go
// before or after page `target`.
struct ReorderAnswer {
  int first = 1, last = 1;
  int target = 1;
  bool before = false;
};

// The Insert Pages dialog: the pages of the PDF at `path` (empty: one new
// blank page) go into a document of `pageCount` pages, shown on page
// `current` (from 1).
struct InsertPagesQuestion {
  std::string path;
  int pageCount = 0;
  int current = 1;
};
// Where they go: before or after the first page, the last page, or the
// page typed (from 1; 0 when the text is no number).
enum class InsertPlace { First, Last, Page };
struct InsertPagesAnswer {
  InsertPlace place = InsertPlace::Page;
  int page = 1;
  bool before = false;
};

// The Resize Pages dialog: the document's page count, the current page
// (from 1) and its size as shown, in points.
struct ResizeQuestion {
  int pageCount = 0;
  int current = 1;
  float pageWidth = 612, pageHeight = 792;
};
// The Resize Pages dialog's answer: the new shown size of pages `first` to
// `last` (from 1) in `unit` (a PageSizeUnit: 0 percent, 1 inches, 2
// centimetres, 3 points, 4 picas).
struct ResizeAnswer {
  int unit = 0;
  float width = 100, height = 100;
  int first = 1, last = 1;
};

// A password question: the window's caption and prompt, and how many
// passwords were refused before (from the first refusal on, the window
// says "Not recognised - please try again").
struct PasswordQuestion {
  std::string caption = "Password";
  std::string prompt = "A password is required to view this document";
  int failedAttempts = 0;
};

// What to do with a PDF file dropped on the page view: open it, insert
// its pages, or place one of its pages on the current page.
enum DropFileAction : int { kDropNothing = 0, kDropOpen = 1, kDropInsert = 2, kDropPlace = 3 };

struct PromptMessage {
  std::string text;
  std::string caption;
  PromptIcon icon = PromptIcon::Exclamation;
  PromptButtons buttons = PromptButtons::Ok;
};

class CFolvoPrintDialog;

class AppPrompt {
 public:
  virtual ~AppPrompt() = default;
  virtual PromptAnswer message(const PromptMessage& message) = 0;
  // The password typed; false when cancelled.
  virtual bool password(const PasswordQuestion& question, std::string* password) = 0;
  // The user's name as typed (the caller stores it); false when cancelled.
  virtual bool userName(std::string* name) = 0;
  // A folder chosen starting from `*folder`; false when cancelled.
  virtual bool folder(const std::string& title, std::string* folder) = 0;
  // The Export As dialog over `pageCount` pages with its option note; false
  // when cancelled. Without a window it is cancelled.
  virtual bool exportAs(int /*pageCount*/, const std::string& /*note*/, ExportAsChoice* /*choice*/) { return false; }
  // The path typed or chosen to save to; false when cancelled. It asks
  // nothing about a file that is there (shell/save_target.h does, about
  // the name written).
  virtual bool saveFile(SaveFileQuestion* /*question*/, std::string* /*path*/) { return false; }
  // A page (from 0) of the `pageCount` pages of the PDF at `path` to place,
  // starting from `*page`; false when cancelled.
  virtual bool placePage(const std::string& path, int pageCount, int* page);
  // The path chosen in a file-open dialog; false when cancelled.
  virtual bool openFileName(const OpenFileQuestion& question, std::string* path);
  // The path chosen in a file-open dialog that starts in the question's
  // folder on its filter entry and need not insist on an existing file;
  // false when cancelled. By default openFileName.
  virtual bool chooseFile(OpenFileQuestion* question, std::string* path) { return openFileName(*question, path); }
  // The pages (and entry) chosen; false when cancelled.
  virtual bool pageRange(const PageRangeQuestion& question, PageRangeAnswer* answer);
  // The text spacing dialogs over their rules (shell/text_spacing_rules.h):
  // Letter Spacing with rules->Ok applied to the boxes' texts, Line
  // Spacing with rules->Collect applied to the list and box; Paragraph
  // Spacing gives the box's text (shown from `*text`), refused until it
  // holds a number, false when left empty. False when cancelled.
  virtual bool letterSpacing(LetterSpacingRules* rules) {
    (void)rules;
    return false;
  }
  virtual bool lineSpacing(LeadingRules* rules) {
    (void)rules;
    return false;
  }
  virtual bool spaceAfter(std::string* text) {
    (void)text;
    return false;
  }
  // Underline or Strikethrough Options over their rules
  // (shell/decoration_rules.h): its clicks and the colour chosen change the
  // rules' settings, OK hands the number boxes to rules->Ok. False when
  // cancelled.
  virtual bool decoration(DecorationRules* rules) {
    (void)rules;
    return false;
  }
  // The Font Size dialog as Paragraph Spacing's, for a point size, but an
  // empty box is refused as one without a number.
  virtual bool fontSize(std::string* text) {
    (void)text;
    return false;
  }
  // A page (from 1) of `pageCount` to go to, starting from `*page`; false
  // when cancelled.
  virtual bool goToPage(int pageCount, int* page) {
    (void)pageCount;
    (void)page;
    return false;
  }
  // Article Properties over an article thread's entries: the entries as
  // typed, or false when cancelled.
  virtual bool articleProperties(ArticleInfo* info) {
    (void)info;
    return false;
  }
  // Delete Article: a BoxChoice (shell/article_props.h): the one bead
  // ("&Box", not offered for a thread of one bead), the whole article, or
  // cancelled.
  virtual int deleteArticle(bool singleBead) {
    (void)singleBead;
    return 0;
  }
  // The pages to move and where, starting on page `current` (from 1) of
  // `pageCount`; false when cancelled.
  virtual bool reorderPages(int pageCount, int current, ReorderAnswer* answer) {
    (void)pageCount, (void)current, (void)answer;
    return false;
  }
  // The new size and the pages; false when cancelled.
  virtual bool resizePages(const ResizeQuestion& question, ResizeAnswer* answer) {
    (void)question, (void)answer;
    return false;
  }
  // The dropped-file dialog over the PDF at `path` with `choice` (a
  // DropFileAction; 0 chooses open) chosen first: the action chosen, or
  // kDropNothing when cancelled.
  virtual int dropFile(const std::string& path, int choice) {
    (void)path, (void)choice;
    return kDropNothing;
  }
  // Where the pages of an insertion go; false when cancelled.
  virtual bool insertPages(const InsertPagesQuestion& question, InsertPagesAnswer* answer) {
    (void)question, (void)answer;
    return false;
  }
  // The print dialog: the pages and options chosen in `*dialog`; false
  // when cancelled (and where no such dialog exists).
  virtual bool printDialog(CFolvoPrintDialog* dialog) {
    (void)dialog;
    return false;
  }
  // The document's security settings changed by the user; false when
  // cancelled (and where no such dialog exists).
  virtual bool securitySettings(FPDoc* doc) {
    (void)doc;
    return false;
  }
  // The Preferences dialog showing `*choices`; the choices made, or false
  // when cancelled. Applying them is the caller's.
  virtual bool preferences(PrefsChoices* choices) {
    (void)choices;
    return false;
  }
  // Document Properties: what is known of the document, its four
  // descriptive entries (from `*entries`; editable when `shown` says so),
  // the change log behind the Details beside Modified and `security`
  // behind those beside Security. On OK the entries as typed; false when
  // cancelled.
  virtual bool documentProperties(const DocumentProperties& shown, const std::vector<ChangeLogRow>& log,
                                  const SecurityDetails& security, DocumentInfoEntries* entries) {
    (void)shown, (void)log, (void)security, (void)entries;
    return false;
  }
  // The Change Log dialog over the log's rows.
  virtual void changeLog(const std::vector<ChangeLogRow>& rows) { (void)rows; }
  // Object Attributes starting from `*attributes`; the attributes chosen,
  // or false when cancelled.
  virtual bool objectAttributes(ObjectAttributes* attributes) {
    (void)attributes;
    return false;
  }
  // Note Properties over `*properties` (a note's texts, colour and the
  // icons offered): the entries as chosen, or false when cancelled.
  virtual bool noteProperties(NoteProperties* properties) {
    (void)properties;
    return false;
  }
  // Image Properties: the rows of an image's attributes, shown until OK.
  virtual void imageProperties(const std::vector<ImagePropertyRow>& rows) { (void)rows; }
  // The About box of the product's version.
  virtual void aboutBox(float version) { (void)version; }
  // The Feedback window of the product's version (shell/feedback.h).
  virtual void feedback(float version) { (void)version; }
  // The Spelling window over rules that stand on their first suspect word:
  // the user's buttons drive them until they finish or the window closes.
  virtual void spelling(SpellCheckRules* rules) { (void)rules; }
  // The export progress window: shown over the main window, it runs `job`
  // with itself, closes and returns the job's result. By default the job
  // runs with a progress record of no window.
  virtual int exportProgress(AppContext* context, ExportDialogJob job);
};

// Writes the message on the standard error as "caption: text", each line
// break (CR LF, a lone CR) one line feed: what a run without a window
// shows, and the trace of every message box a run with one shows (a run
// whose window nobody watches still says why it stopped).
void tellOnStandardError(const PromptMessage& message);

// Installs the prompt (not owned; null puts the default back). The default,
// for runs without a window, writes messages to the standard error and
// answers every question in the negative (No, Cancel).
void setAppPrompt(AppPrompt* prompt);
AppPrompt& appPrompt();
