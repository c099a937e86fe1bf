// Typing into real pages: a word typed into a paragraph reads in place, the
// text after the paragraph in its galley moves only as far as the
// paragraph's end moves, and everything else on the page draws and reads
// (to the pixel, and to the word in content order) as the source written
// anew does; undone key by key, the page is that page again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"
#include "doc/write/save.h"
#include "edit/engine/edit_engine.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/story_typing.h"
#include "edit/undo/undo.h"
#include "export/begin/begin_edit.h"
#include "export/find/page_stories.h"
#include "find/find_fixture.h"
#include "support/corpus_manifest.h"
#include "support/page_oracle.h"
#include "support/test_paths.h"
#include "support/text_pages/rewritten_page.h"

namespace folvo::test {
namespace {

constexpr const char* kTyped = "word ";

bool isBlankAt(TLine* line, int32_t i) {
  const int u = fpTLGetCharCodeAtPos(line, i);
  return u == 32 || u == kTLSoftSpace;
}

// A paragraph to type into: its first line with a third blank in its first
// twenty characters or more; the caret after that blank.
struct Target {
  TLine* first = nullptr;
  int32_t caret = 0;
};

TLine* paraEnd(TLine* line) {
  while (!fpTLLineEndsParaMark(line) && line->next) line = line->next;
  return line;
}

Target findTarget(TRVPage* page) {
  for (TextGalley* galley : trvPageGalleysInOrder(page)) {
    if (galley->angle != 0) continue;
    for (TLine* line = galley->firstLine; line && line->galley == galley; line = paraEnd(line)->next) {
      if (line->count < 20) continue;
      for (int32_t i = 1, blanks = 0; i + 2 < line->count; ++i)
        if (isBlankAt(line, i) && !isBlankAt(line, i + 1) && ++blanks == 3) return {line, i + 1};
    }
  }
  return {};
}

ShownBox shownBox(const FPRect& r, const FPRect& frame) {
  return {r.left - frame.left - 1, frame.top - r.top - 1, r.right - frame.left + 1, frame.top - r.bottom + 1};
}

// The boxes of the lines `first` through `last` (null: through the
// galley's end) that hold characters, in the displayed page's points from
// its top-left corner.
std::vector<ShownBox> shownLines(TLine* first, TLine* last, const FPRect& frame) {
  std::vector<ShownBox> boxes;
  for (TLine* l = first; l && l->galley == first->galley; l = l == last ? nullptr : l->next)
    if (l->count > 0) boxes.push_back(shownBox(l->extent, frame));
  return boxes;
}

OraclePage wordsIn(const OraclePage& words, const std::vector<ShownBox>& boxes) {
  OraclePage in;
  for (const OracleWord& w : words)
    for (const ShownBox& b : boxes)
      if (b.holds(w)) {
        in.push_back(w);
        break;
      }
  return in;
}

// The words of `words` that are not one of `others` (text and place).
OraclePage without(const OraclePage& words, const OraclePage& others) {
  OraclePage out;
  for (const OracleWord& w : words) {
    bool found = false;
    for (const OracleWord& o : others)
      found = found || compareWords({w}, {o}).empty();
    if (!found) out.push_back(w);
  }
  return out;
}

std::vector<ShownBox> joined(std::vector<ShownBox> a, const std::vector<ShownBox>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string letters(TLine* first, TLine* last) {
  std::string out;
  for (TLine* l = first;; l = l->next) {
    for (int32_t i = 0; i < l->count; ++i) {
      const int u = fpTLGetCharCodeAtPos(l, i);
      if (fpTLIsControlChar(l->nodes[i]) || fpTLIsSoftHyphen(l->nodes[i]) || u == 32 || u == kTLSoftSpace) continue;
      out += u < 128 ? static_cast<char>(u) : '?';
    }
    if (l == last) break;
  }
  return out;
}

int lettersBefore(TLine* line, int32_t index) {
  int n = 0;
  for (int32_t i = 0; i < index; ++i) {
    const int u = fpTLGetCharCodeAtPos(line, i);
    if (!fpTLIsControlChar(line->nodes[i]) && u != 32 && u != kTLSoftSpace) ++n;
  }
  return n;
}

// Corpus files left out, with why.
const char* const kTypingExempt[] = {
    // GB2312 bytes shown through non-embedded WinAnsi TrueType fonts: poppler
    // reads other letters from the same bytes once a line is written anew.
    "XiaoBiaoSong.pdf",
    // The typed paragraph lies in a form whose frames reach past its box: a
    // changed form is written in place, where nothing clips it to its box.
    "uo-3.pdf",
};

bool typingExempt(const std::filesystem::path& path) {
  for (const char* name : kTypingExempt)
    if (path.filename() == name) return true;
  return false;
}

class TypingCorpusTest : public LayoutDocTest {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(fpEditAddEngineParts(), 0); }

  struct Session {
    OpenDocPtr doc;
    std::unique_ptr<TRVDoc, LayoutFree> layout;
    FPPage* page = nullptr;
    TRVPage* layoutPage = nullptr;
  };

  // The page opened, read and made editable; false when it is not an
  // upright page read whole or holds no paragraph to type into.
  bool open(const std::filesystem::path& path, int pageNumber, Session* s, Target* target) {
    s->doc.reset(fpDocOpen(path.c_str()));
    if (!s->doc || s->doc->pageCount < pageNumber) return false;
    s->page = fpDocGetPage(s->doc.get(), pageNumber - 1);
    int error = 0;
    if (s->page) fpPageGetVisList(s->page, &error);
    if (!s->page || error || s->page->incomplete || fpPageGetRotation(s->page) != 0) {
      trvClearError();
      return false;
    }
    s->layout.reset(trvDocCreate(nullptr, 0, s->doc.get()));
    s->layoutPage = s->layout ? trvDocGetPage(s->layout.get(), pageNumber - 1) : nullptr;
    if (!s->layoutPage || trvPageBeginTextEdit(s->layoutPage) != 0) {
      ADD_FAILURE() << path << ": " << trvGetErrorMsg();
      return false;
    }
    *target = findTarget(s->layoutPage);
    return target->first != nullptr;
  }

  void save(Session* s, const std::filesystem::path& out) {
    s->layout.reset();
    fpSetCheckWrittenContent(1);
    EXPECT_EQ(fpDocSave(out.c_str(), s->doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    fpSetCheckWrittenContent(0);
    fpPageRelease(s->page);
    s->doc.reset();
  }

  static int typeWord(TLine* line, int32_t index) {
    for (const char* c = kTyped; *c; ++c)
      if (int rc = fpTLTypeChar(&line, &index, *c)) return rc;
    return 0;
  }

  // Types the word and checks the page as saved. False when the page was
  // not one to check.
  bool checkTyping(const std::filesystem::path& path, int pageNumber) {
    Session s;
    Target t;
    if (!open(path, pageNumber, &s, &t)) return false;
    SCOPED_TRACE(path.string() + " page " + std::to_string(pageNumber));
    const FPRect frame = s.page->mediaBox;
    TLine* last = paraEnd(t.first);
    const std::vector<ShownBox> oldPara = shownLines(t.first, last, frame), oldBelow = shownLines(last->next, nullptr, frame);
    const std::string before = letters(t.first, last);
    const int at = lettersBefore(t.first, t.caret) + [&] {
      int n = 0;
      for (TLine* l = fpTLParaFirstLine(t.first); l != t.first; l = l->next) n += lettersBefore(l, l->count);
      return n;
    }();
    TLine* follower = nullptr;
    for (TLine* l = last->next; l && l->galley == last->galley && !follower; l = l->next)
      if (l->count > 0) follower = l;
    const float followerBaseline = follower ? follower->baseline : 0;
    EXPECT_EQ(typeWord(t.first, t.caret), 0) << trvGetErrorMsg();
    last = paraEnd(t.first);
    std::string expected = before;
    expected.insert(static_cast<std::size_t>(at), "word");
    EXPECT_EQ(letters(t.first, last), expected) << "the word in place, nothing else of the paragraph lost";
    const std::vector<ShownBox> newPara = shownLines(t.first, last, frame),
                                newBelow = shownLines(last->next, nullptr, frame);
    const float shift = follower ? followerBaseline - follower->baseline : 0;  // downwards on the shown page
    const std::filesystem::path out = dir_ / "typed.pdf", rewritten = dir_ / "rewritten.pdf";
    save(&s, out);
    if (!saveRewritten(path, rewritten, pageNumber)) {
      ADD_FAILURE() << "the source written anew";
      std::filesystem::remove(rewritten);
      return true;
    }
    const std::vector<ShownBox> changed = joined(joined(oldPara, newPara), joined(oldBelow, newBelow));
    EXPECT_EQ(comparePixels(pagePicture(rewritten, pageNumber, dir_ / "r.ppm"),
                            pagePicture(out, pageNumber, dir_ / "t.ppm"), changed),
              "")
        << "outside the paragraph and the text below it";
    const OraclePage was = pageWordBoxes(rewritten, pageNumber), is = pageWordBoxes(out, pageNumber);
    EXPECT_EQ(compareWords(wordsOutside(was, changed), wordsOutside(is, changed)), "");
    OraclePage moved = wordsOutside(wordsIn(was, oldBelow), oldPara);
    for (OracleWord& w : moved) w.yMin += shift, w.yMax += shift;
    // Where the text below now stands over other text, that text stays.
    const OraclePage stayed = wordsOutside(was, joined(oldPara, oldBelow));
    EXPECT_EQ(compareWords(moved, without(wordsOutside(wordsIn(is, newBelow), newPara), stayed)), "")
        << "the text below moves by " << shift << " as laid out";
    return true;
  }

  // Types the word, undoes each key and checks the page saved is the page
  // written anew.
  void checkUndo(const std::filesystem::path& path, int pageNumber) {
    Session s;
    Target t;
    if (!open(path, pageNumber, &s, &t)) return;
    SCOPED_TRACE(path.string() + " page " + std::to_string(pageNumber) + ", undone");
    const int typed = typeWord(t.first, t.caret);
    EXPECT_EQ(typed, 0) << trvGetErrorMsg();
    if (typed) return;
    for (size_t k = 0; k < std::strlen(kTyped); ++k) {
      FPUndoInfo* info = fpSelectUndoStep(s.doc->select);
      ASSERT_NE(info, nullptr) << trvGetErrorMsg();
      fpUndoInfoFree(info);
    }
    EXPECT_EQ(fpSelectUndoCount(s.doc->select), 0);
    // The source written anew is the one the typing was held to.
    const std::filesystem::path out = dir_ / "undone.pdf", rewritten = dir_ / "rewritten.pdf";
    save(&s, out);
    ASSERT_TRUE(std::filesystem::exists(rewritten));
    expectPageAsRewritten(out, rewritten, path, pageNumber, dir_);
  }

  bool check(const std::filesystem::path& path, int pageNumber) {
    if (typingExempt(path) || !checkTyping(path, pageNumber)) return false;
    checkUndo(path, pageNumber);
    return true;
  }

  static int pageCount(const std::filesystem::path& path) {
    OpenDocPtr doc(fpDocOpen(path.c_str()));
    trvClearError();
    return doc ? doc->pageCount : 0;
  }

  void SetUp() override {
    LayoutDocTest::SetUp();
    if (const std::filesystem::path fonts = assembledFontsDir(); !fonts.empty()) fpSetBuiltInFontDir(fonts.c_str());
    // An installed font a typed character falls back to is embedded through
    // the data folder's CMaps.
    ASSERT_EQ(fpSetCMapDir((sourceDir() / "data" / "cmaps").c_str()), 0);
  }
};

TEST_F(TypingCorpusTest, AWordTypedIntoAParagraphOfACorpusPageChangesOnlyWhatItMust) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  int pages = 0;
  for (const CorpusFile& file : files) {
    // The first three pages of each file (every page with FOLVO_FULL_CORPUS).
    const int count = std::min(pageCount(file.full()), fullCorpus() ? 1 << 20 : 3);
    for (int page = 1; page <= count; ++page) pages += check(file.full(), page) ? 1 : 0;
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(pages, 10);
}

TEST_F(TypingCorpusTest, AWordTypedIntoAParagraphOfABenchmarkPageChangesOnlyWhatItMust) {
  if (benchDir().empty() || !pageOraclesAvailable()) GTEST_SKIP() << "needs the benchmark documents and poppler";
  for (const auto& entry : std::filesystem::directory_iterator(benchDir())) {
    if (entry.path().extension() != ".pdf") continue;
    const int count = pageCount(entry.path());
    // The middle page of each (every page with FOLVO_FULL_CORPUS).
    for (int page = fullCorpus() ? 1 : std::max(1, count / 2); page <= count; page += fullCorpus() ? 1 : count)
      check(entry.path(), page);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace folvo::test
