#pragma once
// The check of a word typed into a paragraph of a page: its lines lie in
// their galley as editing begins, the word reads in place, the
// paragraph's lines stay in their galley and its column, the text after
// the paragraph in its galley moves only down and only as far as the
// paragraph's end moves, and no line of the paragraph comes to stand over
// a line below it, everything else on the page draws and reads (to the pixel, and to
// the word in content order) as the source written anew does, and so does
// every other page; undone key by key, the page is that page again.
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
#include "fonts/font/font_file.h"
#include "fonts/font/font_record.h"
#include "support/page_oracle.h"
#include "support/test_paths.h"
#include "support/text_pages/rewritten_page.h"

namespace folvo::test {

inline constexpr const char* kTyped = "word ";

inline bool isTypingBlankAt(TLine* line, int32_t i) {
  const int u = fpTLGetCharCodeAtPos(line, i);
  return u == 32 || u == kTLSoftSpace;
}

// Where to type: a line of a paragraph and the caret's index in it.
struct TypingTarget {
  TLine* first = nullptr;
  int32_t caret = 0;
};

// What to type, and where: after the first `after` a line holds (null: after
// the third blank of the first line of twenty characters or more).
struct Typing {
  const char* after = nullptr;
  const char* text = kTyped;
};

inline TLine* typingParaEnd(TLine* line) {
  while (!fpTLLineEndsParaMark(line) && line->next) line = line->next;
  return line;
}

// The line's characters as ASCII (a blank for a soft space, '?' beyond).
inline std::string typingLineText(TLine* line) {
  std::string out;
  for (int32_t i = 0; i < line->count; ++i) {
    const int u = fpTLGetCharCodeAtPos(line, i);
    out += u == kTLSoftSpace ? ' ' : u > 0 && u < 128 ? static_cast<char>(u) : '?';
  }
  return out;
}

inline TypingTarget findTypingTarget(TRVPage* page, const char* after) {
  for (TextGalley* galley : trvPageGalleysInOrder(page)) {
    if (galley->angle != 0) continue;
    for (TLine* line = galley->firstLine; line && line->galley == galley; line = after ? line->next : typingParaEnd(line)->next) {
      if (after) {
        const std::size_t at = typingLineText(line).find(after);
        if (at != std::string::npos) return {line, static_cast<int32_t>(at + std::strlen(after))};
        continue;
      }
      if (line->count < 20) continue;
      for (int32_t i = 1, blanks = 0; i + 2 < line->count; ++i)
        if (isTypingBlankAt(line, i) && !isTypingBlankAt(line, i + 1) && ++blanks == 3) return {line, i + 1};
    }
  }
  return {};
}

// The page as shown: its media box and its quarter turns clockwise.
struct ShownFrame {
  FPRect box;
  int turns = 0;
};

// A rectangle of page space as the page is shown (turned), in points from
// the shown page's top-left corner, a point wider each way.
inline ShownBox typingShownBox(const FPRect& r, const ShownFrame& frame) {
  const FPRect& f = frame.box;
  ShownBox b;
  switch (frame.turns) {
    case 1: b = {r.bottom - f.bottom, r.left - f.left, r.top - f.bottom, r.right - f.left}; break;
    case 2: b = {f.right - r.right, r.bottom - f.bottom, f.right - r.left, r.top - f.bottom}; break;
    case 3: b = {f.top - r.top, f.right - r.right, f.top - r.bottom, f.right - r.left}; break;
    default: b = {r.left - f.left, f.top - r.top, r.right - f.left, f.top - r.bottom}; break;
  }
  return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
}

// The lines `first` through `last` (null: through the galley's end) that
// hold characters.
inline std::vector<TLine*> linesWithChars(TLine* first, TLine* last) {
  std::vector<TLine*> lines;
  for (TLine* l = first; l && l->galley == first->galley; l = l == last ? nullptr : l->next)
    if (l->count > 0) lines.push_back(l);
  return lines;
}

// A line after a paragraph in its galley as shown: its letters, box and
// baseline (the page's upright space, which is the page as shown).
struct BelowLine {
  std::string text;
  ShownBox box;
  float baseline;
  bool setApart;
};

// Whether two shown boxes share more than a point each way: lines that
// touch at their ascents and descents do not.
inline bool shownBoxesOverlap(const ShownBox& a, const ShownBox& b) {
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 2 && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 2;
}

// The boxes of the lines `first` through `last` (null: through the
// galley's end) that hold characters, in the shown page's points from its
// top-left corner.
inline std::vector<ShownBox> shownLines(TLine* first, TLine* last, const ShownFrame& frame) {
  std::vector<ShownBox> boxes;
  for (TLine* l = first; l && l->galley == first->galley; l = l == last ? nullptr : l->next)
    if (l->count > 0) boxes.push_back(typingShownBox(l->extent, frame));
  return boxes;
}

// What kind of font a character is set in, as the typing sweep tells the
// kinds apart: "Type 1", "TrueType", "TrueType symbolic", "CID CFF", "CID
// TrueType", "Type 3", each with " unembedded" when the file holds no
// program for it.
inline std::string typingFontKind(FPFont* font) {
  if (!font) return "none";
  std::string kind = font->kind & kFontType3       ? "Type 3"
                     : font->kind & kFontCIDType0  ? "CID CFF"
                     : font->kind & kFontCIDType2  ? "CID TrueType"
                     : font->kind & (kFontType1 | kFontBuiltInMetrics) ? "Type 1"
                     : font->descriptor.flags & kFontFlagSymbolic ? "TrueType symbolic"
                                                                  : "TrueType";
  if (!(font->kind & kFontType3) && !fpFontDictFindFontFile(font->dict)) kind += " unembedded";
  return kind;
}

// Whether the line lies across the column (upright space), a point's
// leeway either side.
inline bool acrossColumn(const TLine* line, const FPRect& column) {
  return line->box.left >= column.left - 1 && line->box.right <= column.right + 1;
}

inline OraclePage wordsIn(const OraclePage& words, const std::vector<ShownBox>& boxes) {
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
inline OraclePage wordsWithout(const OraclePage& words, const OraclePage& others) {
  OraclePage out;
  for (const OracleWord& w : words) {
    bool found = false;
    for (const OracleWord& o : others) found = found || compareWords({w}, {o}).empty();
    if (!found) out.push_back(w);
  }
  return out;
}

inline std::vector<ShownBox> joinedBoxes(std::vector<ShownBox> a, const std::vector<ShownBox>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline bool isTypingLetter(TLine* line, int32_t i) {
  const int u = fpTLGetCharCodeAtPos(line, i);
  return !fpTLIsControlChar(line->nodes[i]) && !fpTLIsSoftHyphen(line->nodes[i]) && u != 32 && u != kTLSoftSpace;
}

inline std::string typingLetters(TLine* first, TLine* last) {
  std::string out;
  for (TLine* l = first;; l = l->next) {
    for (int32_t i = 0; i < l->count; ++i) {
      const int u = fpTLGetCharCodeAtPos(l, i);
      if (isTypingLetter(l, i)) out += u < 128 ? static_cast<char>(u) : '?';
    }
    if (l == last) break;
  }
  return out;
}

// The lines with characters after `last` in its galley.
inline std::vector<BelowLine> belowLinesOf(TLine* last, const ShownFrame& frame) {
  std::vector<BelowLine> lines;
  if (!last->next) return lines;
  for (TLine* l : linesWithChars(last->next, nullptr))
    lines.push_back({typingLetters(l, l), typingShownBox(l->extent, frame), l->baseline, l->setApart != 0});
  return lines;
}

inline int lettersBefore(TLine* line, int32_t index) {
  int n = 0;
  for (int32_t i = 0; i < index; ++i) n += isTypingLetter(line, i) ? 1 : 0;
  return n;
}

// The text of the lines `first` through `last`, each run of
// blanks (soft spaces and line ends among them) one blank.
inline std::string typingParaText(TLine* first, TLine* last) {
  std::string out;
  for (TLine* l = first;; l = l->next) {
    for (int32_t i = 0; i < l->count; ++i) {
      if (fpTLIsControlChar(l->nodes[i]) || fpTLIsSoftHyphen(l->nodes[i])) continue;
      const int u = fpTLGetCharCodeAtPos(l, i);
      if (u != 32 && u != kTLSoftSpace) out += u > 0 && u < 128 ? static_cast<char>(u) : '?';
      else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    if (l == last) break;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

inline std::string withoutBlanks(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c)
    if (*c != ' ') out += *c;
  return out;
}

class TypingCheckTest : public LayoutDocTest {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(fpEditAddEngineParts(), 0); }

  struct Session {
    OpenDocPtr doc;
    std::unique_ptr<TRVDoc, LayoutFree> layout;
    FPPage* page = nullptr;
    TRVPage* layoutPage = nullptr;
  };

  // What the last typing check saw: the paragraph's lines before and after
  // (shown boxes), and where each of its lines started before and after.
  struct Typed {
    std::vector<ShownBox> oldPara, newPara;
    std::vector<float> oldStarts, newStarts;
    std::string oldText, newText;
    std::string fontKind;  // of the character before the caret
    int turns = 0;         // the page's quarter turns as shown
    int columns = 0;       // galleys side by side across the typed one's height
  };

  // The page opened, read and made editable; false when it is not a page
  // read whole or holds no paragraph to type into.
  bool open(const std::filesystem::path& path, int pageNumber, Session* s, TypingTarget* target, const char* after) {
    s->doc.reset(fpDocOpen(path.c_str()));
    if (!s->doc || s->doc->pageCount < pageNumber) return false;
    s->page = fpDocGetPage(s->doc.get(), pageNumber - 1);
    int error = 0;
    if (s->page) fpPageGetVisList(s->page, &error);
    if (!s->page || error || s->page->incomplete) {
      trvClearError();
      return false;
    }
    s->layout.reset(trvDocCreate(nullptr, 0, s->doc.get()));
    s->layoutPage = s->layout ? trvDocGetPage(s->layout.get(), pageNumber - 1) : nullptr;
    if (!s->layoutPage || trvPageBeginTextEdit(s->layoutPage) != 0) {
      ADD_FAILURE() << path << ": " << trvGetErrorMsg();
      return false;
    }
    *target = findTypingTarget(s->layoutPage, after);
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

  static int typeText(TLine* line, int32_t index, const char* text) {
    for (const char* c = text; *c; ++c)
      if (int rc = fpTLTypeChar(&line, &index, static_cast<unsigned char>(*c))) return rc;
    return 0;
  }

  // The page's galleys of lines that stand side by side with `column`
  // (upright space), overlapping it in height, `column`'s own among them.
  static int columnsBeside(TRVPage* page, const FPRect& column) {
    std::vector<FPRect> beside;
    for (TextGalley* galley : trvPageGalleysInOrder(page)) {
      FPRect box = {};
      if (!fpGalleyGetUprightBox(galley, &box) || box.top <= column.bottom || box.bottom >= column.top) continue;
      const bool apart = std::all_of(beside.begin(), beside.end(),
                                     [&](const FPRect& b) { return box.left >= b.right || box.right <= b.left; });
      if (apart) beside.push_back(box);
    }
    return static_cast<int>(beside.size());
  }

  // Where each line from `first` through `last` that holds characters
  // starts.
  static std::vector<float> lineStarts(TLine* first, TLine* last) {
    std::vector<float> starts;
    for (TLine* l = first;; l = l->next) {
      if (l->count > 0) starts.push_back(l->extent.left);
      if (l == last) break;
    }
    return starts;
  }

  // Types the text and checks the page as saved. False when the page was
  // not one to check.
  bool checkTyping(const std::filesystem::path& path, int pageNumber, const Typing& typing = {}) {
    Session s;
    TypingTarget t;
    if (!open(path, pageNumber, &s, &t, typing.after)) return false;
    SCOPED_TRACE(path.string() + " page " + std::to_string(pageNumber));
    const ShownFrame frame = {s.page->mediaBox, fpPageGetRotation(s.page)};
    typed_.turns = frame.turns;
    typed_.fontKind = typingFontKind(fpVisText(t.first->nodes[t.caret > 0 ? t.caret - 1 : 0])->font);
    TextGalley* const galley = t.first->galley;
    FPRect column = {};
    fpGalleyGetUprightBox(galley, &column);
    typed_.columns = columnsBeside(s.layoutPage, column);
    TLine* paraFirst = fpTLParaFirstLine(t.first);
    TLine* last = typingParaEnd(t.first);
    // The galley editing made of the page's text holds that text.
    for (TLine* l = paraFirst;; l = l->next) {
      if (l->count > 0 && l->galley == galley)
        EXPECT_TRUE(acrossColumn(l, column)) << "a line lies outside its galley as begun: " << typingLineText(l);
      if (l == last) break;
    }
    typed_.oldPara = shownLines(paraFirst, last, frame);
    const std::vector<ShownBox> oldBelow = shownLines(last->next, nullptr, frame);
    const std::vector<BelowLine> oldLines = belowLinesOf(last, frame);
    const float oldEnd = last->baseline;
    typed_.oldStarts = lineStarts(paraFirst, last);
    typed_.oldText = typingParaText(paraFirst, last);
    const std::string before = typingLetters(paraFirst, last);
    const int at = lettersBefore(t.first, t.caret) + [&] {
      int n = 0;
      for (TLine* l = paraFirst; l != t.first; l = l->next) n += lettersBefore(l, l->count);
      return n;
    }();
    EXPECT_EQ(typeText(t.first, t.caret, typing.text), 0) << trvGetErrorMsg();
    paraFirst = fpTLParaFirstLine(t.first);
    last = typingParaEnd(t.first);
    std::string expected = before;
    expected.insert(static_cast<std::size_t>(at), withoutBlanks(typing.text));
    EXPECT_EQ(typingLetters(paraFirst, last), expected) << "the text in place, nothing else of the paragraph lost";
    typed_.newPara = shownLines(paraFirst, last, frame);
    // The paragraph's lines stay in their column.
    for (TLine* l = paraFirst;; l = l->next) {
      if (l->count > 0) {
        EXPECT_EQ(l->galley, galley) << "a line of the paragraph went to another galley";
        EXPECT_TRUE(acrossColumn(l, column)) << "a line of the paragraph left its column: " << typingLineText(l);
      }
      if (l == last) break;
    }
    typed_.newStarts = lineStarts(paraFirst, last);
    typed_.newText = typingParaText(paraFirst, last);
    const std::vector<ShownBox> newBelow = shownLines(last->next, nullptr, frame);
    // The text below moves down, never further than the paragraph's end,
    // and only as far as the paragraph pushes it.
    const float endMove = oldEnd - last->baseline;
    const std::vector<BelowLine> newLines = belowLinesOf(last, frame);
    // Each line below (found again by its text, in order): its move, and
    // its box before and after.
    std::vector<float> shifts(oldLines.size(), 0.0f);

    std::size_t next = 0;
    for (std::size_t i = 0; i < oldLines.size(); ++i) {
      std::size_t j = next;
      while (j < newLines.size() && newLines[j].text != oldLines[i].text) ++j;
      if (j == newLines.size()) continue;
      next = j + 1;
      shifts[i] = oldLines[i].baseline - newLines[j].baseline;  // downwards
      if (oldLines[i].setApart || oldLines[i].text.empty()) continue;
      EXPECT_GE(shifts[i], -0.05) << "a line below moved up: " << oldLines[i].text;
      EXPECT_LE(shifts[i], std::max(0.0f, endMove) + 0.05)
          << "a line below moved further than the paragraph's end: " << oldLines[i].text;
      // No line of the paragraph stands over it that did not before.
      const auto over = [](const std::vector<ShownBox>& para, const ShownBox& box) {
        return std::any_of(para.begin(), para.end(), [&](const ShownBox& b) { return shownBoxesOverlap(b, box); });
      };
      if (over(typed_.newPara, newLines[j].box))
        EXPECT_TRUE(over(typed_.oldPara, oldLines[i].box))
            << "the paragraph stands over the line below: " << oldLines[i].text;
    }
    const std::filesystem::path out = dir_ / "typed.pdf", rewritten = dir_ / "rewritten.pdf";
    save(&s, out);
    if (!saveRewritten(path, rewritten, pageNumber)) {
      ADD_FAILURE() << "the source written anew";
      std::filesystem::remove(rewritten);
      return true;
    }
    const std::vector<ShownBox> changed =
        joinedBoxes(joinedBoxes(typed_.oldPara, typed_.newPara), joinedBoxes(oldBelow, newBelow));
    EXPECT_EQ(comparePixels(pagePicture(rewritten, pageNumber, dir_ / "r.ppm"),
                            pagePicture(out, pageNumber, dir_ / "t.ppm"), changed),
              "")
        << "outside the paragraph and the text below it";
    expectOtherPagesRead(rewritten, out, pageNumber);
    const OraclePage was = pageWordBoxes(rewritten, pageNumber), is = pageWordBoxes(out, pageNumber);
    EXPECT_EQ(compareWords(wordsOutside(was, changed), wordsOutside(is, changed)), "");
    OraclePage moved;
    for (const OracleWord& w : wordsOutside(wordsIn(was, oldBelow), typed_.oldPara)) {
      // The line that holds the word: one with letters (an empty
      // paragraph's box may reach over it and stay where it was).
      std::size_t i = 0;
      while (i < oldLines.size() && (oldLines[i].text.empty() || !oldLines[i].box.holds(w))) ++i;
      const float shift = i < shifts.size() ? shifts[i] : 0;
      moved.push_back({w.text, w.xMin, w.yMin + shift, w.xMax, w.yMax + shift});
    }
    // Where the text below now stands over other text, that text stays.
    const OraclePage stayed = wordsOutside(was, joinedBoxes(typed_.oldPara, oldBelow));
    EXPECT_EQ(compareWords(moved, wordsWithout(wordsOutside(wordsIn(is, newBelow), typed_.newPara), stayed)), "")
        << "the text below moves as laid out";
    return true;
  }

  // Types the text, undoes each key and checks the page saved is the page
  // written anew.
  void checkUndo(const std::filesystem::path& path, int pageNumber, const Typing& typing = {}) {
    Session s;
    TypingTarget t;
    if (!open(path, pageNumber, &s, &t, typing.after)) return;
    SCOPED_TRACE(path.string() + " page " + std::to_string(pageNumber) + ", undone");
    const int typed = typeText(t.first, t.caret, typing.text);
    EXPECT_EQ(typed, 0) << trvGetErrorMsg();
    if (typed) return;
    for (size_t k = 0; k < std::strlen(typing.text); ++k) {
      FPUndoInfo* info = fpSelectUndoStep(s.doc->select);
      ASSERT_NE(info, nullptr) << trvGetErrorMsg();
      fpUndoInfoFree(info);
    }
    EXPECT_EQ(fpSelectUndoCount(s.doc->select), 0);
    // The source written anew is the one the typing was held to.
    const std::filesystem::path out = dir_ / "undone.pdf", rewritten = dir_ / "rewritten.pdf";
    save(&s, out);
    ASSERT_TRUE(std::filesystem::exists(rewritten));
    // A page every key of which is undone keeps its content as read: it is
    // held to the source saved untouched (whose page dictionary is written
    // with the numbers the document holds, as the typed one's is).
    const std::filesystem::path asRead = dir_ / "as-read.pdf";
    {
      OpenDocPtr untouched(fpDocOpen(path.c_str()));
      ASSERT_TRUE(untouched) << trvGetErrorMsg();
      ASSERT_EQ(fpDocSave(asRead.c_str(), untouched.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    }
    expectPageAsRewritten(out, rewritten, asRead, pageNumber, dir_);
  }

  // Every page but the typed one reads as the source written anew does.
  static void expectOtherPagesRead(const std::filesystem::path& rewritten, const std::filesystem::path& typed,
                                   int pageNumber) {
    const auto was = pageTexts(rewritten), is = pageTexts(typed);
    ASSERT_TRUE(was && is);
    ASSERT_EQ(is->size(), was->size());
    for (std::size_t i = 0; i < was->size(); ++i) {
      if (static_cast<int>(i) + 1 != pageNumber) {
        EXPECT_EQ((*is)[i], (*was)[i]) << "page " << i + 1;
      }
    }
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

  Typed typed_;
};

}  // namespace folvo::test
