// Changed text painted in the change colour: a word typed before "keepers"
// on a page in standard fonts shows in red (the first change colour, as
// the program sets it from its preferences) while "Show Changes" is on,
// and in the page's own black when it is off; the text nobody touched
// never turns red. And the marks letter by letter: each typed or pasted
// letter keeps the change id of the session that made it, and the letters
// around it none, through saves, reopening, the join of a page's runs
// and a re-flow that hyphenates the word typed into.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "doc/colour/colour_settings.h"
#include "doc/model/change_log.h"
#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/undo/redo.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"
#include "shell/clipboard_owner.h"
#include "shell/commands/command_ids.h"
#include "shell/app_context.h"
#include "shell/prefs_choices.h"
#include "view/page_paint.h"
#include "view/page_picture.h"
#include "support/test_paths.h"
#include "view/tools/text_view_host.h"
#include "view/win_device.h"

namespace {

// "keepers" on the fixture's page: its left edge and middle (upright page
// space), in 12-point Helvetica on the first paragraph's second line.
constexpr float kKeepersX = 115.6f;
constexpr float kKeepersY = 674.0f;

// Red ink, also where a glyph's edge blends it with the white paper.
bool reddish(const PageRGB& p) { return p.r >= 200 && p.r - p.g >= 60 && p.r - p.b >= 60; }
bool darkGrey(const PageRGB& p) { return p.r < 120 && p.g < 120 && p.b < 120; }

class ShowChangesTest : public folvo::test::TextToolTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    std::filesystem::copy_file(folvo::test::fixture("app/plain-text.pdf"), dir / "plain.pdf");
    ShowFirstPage(dir / "plain.pdf");
    winRegisterDevice();
    AppContext context;
    applyEnginePrefs(&context);
  }
  void TearDown() override {
    fpColourSettingsReset();
    TextToolTest::TearDown();
  }
  void Paint(bool showChanges, PagePicture* picture) {
    PagePaintSource source = {host.doc, host.page, nullptr, false};
    source.showChanges = showChanges;
    std::string message;
    EXPECT_EQ(paintPageView(host.model, source, {0, 0, picture->width(), picture->height()}, {picture, 0, 0}, &message),
              0)
        << message;
  }
  // The pixels of `area` (the whole picture without one) that `test` takes.
  static int Count(const PagePicture& picture, bool (*test)(const PageRGB&), const ViewRect* area = nullptr) {
    const ViewRect all = {0, 0, picture.width(), picture.height()};
    const ViewRect r = area ? *area : all;
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, all.bottom); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, all.right); ++x) n += test(picture.at(x, y)) ? 1 : 0;
    return n;
  }
};

TEST_F(ShowChangesTest, TypedWordShowsInTheChangeColourOnlyWhileShown) {
  PagePicture before(900, 1000);
  Paint(true, &before);
  EXPECT_EQ(Count(before, reddish), 0) << "nothing is changed yet";
  ASSERT_TRUE(ClickAt(kKeepersX, kKeepersY));
  Type(u"old ");
  // The typed word stands where "keepers" stood, before it on its line.
  const ViewPoint start = host.model.ScrollPointToView(At(kKeepersX, kKeepersY));
  const ViewRect word = {static_cast<int>(start.x) - 2, static_cast<int>(start.y) - 9, static_cast<int>(start.x) + 20,
                         static_cast<int>(start.y) + 7};
  PagePicture shown(900, 1000), hidden(900, 1000);
  Paint(true, &shown);
  Paint(false, &hidden);
  const int red = Count(shown, reddish, &word);
  EXPECT_GT(red, 40) << "the typed word is red";
  EXPECT_EQ(Count(shown, reddish), red) << "nothing else is red";
  EXPECT_LT(Count(shown, darkGrey, &word), 10) << "the typed word has no black left";
  EXPECT_EQ(Count(hidden, reddish), 0) << "with Show Changes off nothing is red";
  EXPECT_GT(Count(hidden, darkGrey, &word), 40) << "with Show Changes off the word is black";
}

// The second paragraph's first line, before "Second".
constexpr float kSecondX = 72.2f;
constexpr float kSecondY = 610.0f;
// Between "ke" and "epers" of "keepers".
constexpr float kInKeepersX = 125.0f;

// A page's marked letters by change id, as "1:'Qu' 2:'N'". (The letters
// typed are the page's own: its fonts are not embedded and show no others.)
std::string marksOf(const FPPage* page) {
  std::map<int, std::string> marks;
  for (const VisObj* n = page->listHead.next; n; n = n->next) {
    if (n->kind != kVisText || n->changeId == 0) continue;
    const VisText* text = fpVisText(n);
    if (fpFontIsControl(text->font) || !text->glyphs) continue;
    for (int32_t i = 0; i < text->glyphs->count; ++i) {
      const int code = fpFontCodeToUnicode(text->font, text->glyphs->entries[i].code);
      if (code > 0 && code < 128) marks[n->changeId] += static_cast<char>(code);
    }
  }
  trvClearError();
  std::string out;
  for (const auto& [id, letters] : marks) out += (out.empty() ? "" : " ") + std::to_string(id) + ":'" + letters + "'";
  return out;
}

using MarksEdit = std::function<void(class ChangeMarksTest&)>;

struct MarksCase {
  const char* name;
  MarksEdit edit;
  const char* marks;  // after the edit, in the first session
};

class ChangeMarksTest : public ShowChangesTest, public ::testing::WithParamInterface<MarksCase> {
 public:
  using ShowChangesTest::ClickAt;
  using ShowChangesTest::Tool;
  using ShowChangesTest::Type;
  using ShowChangesTest::UndoSteps;
  void Shift(int letters) {
    tools.HandleKeyDown(ToolKey::Shift);
    for (int i = 0; i < letters; ++i) tools.HandleKeyDown(ToolKey::Right);
    tools.HandleKeyUp(ToolKey::Shift);
  }
  void Redo(int steps) {
    tools.ForgetTextCaret();
    for (int i = 0; i < steps; ++i) fpUndoInfoFree(fpSelectRedoStep(host.select));
  }
  // Saved and opened again, as a restart finds it: the next session.
  void SaveAndReopen(const std::string& name) {
    const std::filesystem::path path = dir / (name + ".pdf");
    ASSERT_EQ(fpDocSave(path.c_str(), doc->GetFPDoc(), 0, 0, 0), 0) << trvGetErrorMsg();
    ASSERT_NO_FATAL_FAILURE(Reopen(path));
  }
  // `path` shown in place of the document open, closed first (with the
  // engine's last start), and drawn.
  void Reopen(const std::filesystem::path& path) {
    tools.DeleteTools();
    fpPageRelease(host.page);
    host.page = nullptr;
    doc.reset();
    ASSERT_NO_FATAL_FAILURE(ShowFirstPage(path));
    ASSERT_NO_FATAL_FAILURE(Draw());
  }
  // The page drawn, as the window draws it before anything is typed: the
  // drawing loads the fonts that typing then adds letters to.
  void Draw() {
    PagePicture picture(900, 1000);
    Paint(true, &picture);
  }
  folvo::test::FakeClipboard clipboard;
};

TEST_P(ChangeMarksTest, EachLetterKeepsTheChangeOfTheEditThatMadeIt) {
  const MarksCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Draw());
  c.edit(*this);
  EXPECT_EQ(marksOf(host.page), c.marks) << "as edited";
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen("first"));
  EXPECT_EQ(marksOf(host.page), c.marks) << "saved and reopened";
  // A later session's edit keeps the first session's marks beside its own.
  ASSERT_TRUE(ClickAt(kSecondX, kSecondY));
  Type(u"N");
  const std::string both = std::string(c.marks) + (*c.marks ? " " : "") + "2:'N'";
  EXPECT_EQ(marksOf(host.page), both) << "edited in the second session";
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen("second"));
  EXPECT_EQ(marksOf(host.page), both) << "saved and reopened again";
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen("third"));
  EXPECT_EQ(marksOf(host.page), both) << "saved once more unedited";
}

const MarksCase kMarksCases[] = {
    {"LettersJoinAWord",
     [](ChangeMarksTest& t) {
       ASSERT_TRUE(t.ClickAt(kInKeepersX, kKeepersY));
       t.Type(u"Qu");
     },
     "1:'Qu'"},
    {"AWordJoinsAWord",
     [](ChangeMarksTest& t) {
       ASSERT_TRUE(t.ClickAt(kInKeepersX, kKeepersY));
       t.Type(u" Quay");
     },
     "1:' Quay'"},
    {"PastedPageTextIsMarked",
     [](ChangeMarksTest& t) {
       ASSERT_TRUE(t.ClickAt(kSecondX, kSecondY));
       t.Shift(6);
       ASSERT_TRUE(t.Tool().RunCommand(cmd::kCopy));
       ASSERT_TRUE(t.ClickAt(kInKeepersX, kKeepersY));
       ASSERT_TRUE(t.Tool().RunCommand(cmd::kPaste));
     },
     "1:'Second'"},
    {"PastedOutsideTextIsMarked",
     [](ChangeMarksTest& t) {
       t.clipboard.data[kClipboardTextFormat] = "No";
       ASSERT_TRUE(t.ClickAt(kInKeepersX, kKeepersY));
       ASSERT_TRUE(t.Tool().RunCommand(cmd::kPaste));
     },
     "1:'No'"},
    {"UndoneTypingLeavesNoMark",
     [](ChangeMarksTest& t) {
       ASSERT_TRUE(t.ClickAt(kInKeepersX, kKeepersY));
       t.Type(u"Qu");
       t.UndoSteps(2);
     },
     ""},
    {"RedoneTypingIsMarkedAgain",
     [](ChangeMarksTest& t) {
       ASSERT_TRUE(t.ClickAt(kInKeepersX, kKeepersY));
       t.Type(u"Qu");
       t.UndoSteps(2);
       t.Redo(2);
     },
     "1:'Qu'"},
};

INSTANTIATE_TEST_SUITE_P(Marks, ChangeMarksTest, ::testing::ValuesIn(kMarksCases),
                         [](const ::testing::TestParamInfo<MarksCase>& info) { return std::string(info.param.name); });

// The justified paragraph of hyphen-text.pdf (12-point Helvetica, lines
// 14 points apart from a baseline at 700): between "mis" and "under-" at
// its second line's end, and between "s" and "tanding" at the third
// line's start.
constexpr float kMisX = 297.3f;
constexpr float kMisY = 690.0f;
constexpr float kStandingX = 78.0f;
constexpr float kStandingY = 676.0f;

// The lines of the caret's galley, one a row, a soft hyphen as '~'.
std::string galleyLines(const TLine* caretLine) {
  std::string out;
  for (TLine* line = caretLine ? fpTLGalleyFirstLine(caretLine->galley) : nullptr; line; line = line->next) {
    for (int32_t i = 0; i < line->count; ++i) {
      const int code = fpTLGetCharCodeAtPos(line, i);
      if (fpTLIsSoftHyphen(line->nodes[i])) out += '~';
      else if (code >= 32 && code < 127) out += static_cast<char>(code);
    }
    out += '\n';
  }
  return out;
}

// Letters typed into a word the re-flow breaks with a hyphen, before the
// break in one session and after it in the next: each keeps its session's
// mark and the word's other letters none, as the word is broken, saved,
// reopened and re-flowed again.
TEST_F(ChangeMarksTest, LettersTypedIntoAHyphenatedWordKeepTheirChange) {
  std::filesystem::copy_file(folvo::test::fixture("app/hyphen-text.pdf"), dir / "hyphen.pdf");
  ASSERT_NO_FATAL_FAILURE(Reopen(dir / "hyphen.pdf"));
  ASSERT_TRUE(ClickAt(kMisX, kMisY));
  Type(u"o");
  std::string lines = galleyLines(Tool().Caret().line);
  EXPECT_NE(lines.find("misounder~\n"), std::string::npos) << "the re-flow broke the word:\n" << lines;
  EXPECT_EQ(marksOf(host.page), "1:'o'") << "as typed";
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen("first"));
  EXPECT_EQ(marksOf(host.page), "1:'o'") << "saved and reopened";
  ASSERT_TRUE(ClickAt(kStandingX, kStandingY));
  Type(u"e");
  lines = galleyLines(Tool().Caret().line);
  EXPECT_NE(lines.find("misounder~\nsetanding"), std::string::npos) << "the word broken again:\n" << lines;
  EXPECT_EQ(marksOf(host.page), "1:'o' 2:'e'") << "typed after the break in the second session";
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen("second"));
  EXPECT_EQ(marksOf(host.page), "1:'o' 2:'e'") << "saved and reopened again";
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen("third"));
  EXPECT_EQ(marksOf(host.page), "1:'o' 2:'e'") << "saved once more unedited";
  FPArray* changes = fpDocGetChanges(doc->GetFPDoc());
  ASSERT_NE(changes, nullptr);
  EXPECT_EQ(fpArrayCount(changes), 2) << "each session's edit listed";
}

}  // namespace
