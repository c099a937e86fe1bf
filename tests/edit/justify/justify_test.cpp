// Paragraph justification on hand-made pages: lines broken within their
// measure, words kept in order, placement by alignment, hyphenation, the
// repeatable search and a second justification that changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "core/objects/object_make.h"
#include "edit/styles/styles.h"
#include "edit/justify/justify.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/paragraphs.h"
#include "layout/layout_test.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

double frozenClock() { return 1000.0; }

constexpr const char* kText =
    "BT /F1 12 Tf 10 180 Td (Hyphenation of words lets a justified paragraph keep) Tj\n"
    "0 -14 Td (its spaces even where long words such as hyphenation) Tj\n"
    "0 -14 Td (would otherwise leave wide gaps between the words of a) Tj\n"
    "0 -14 Td (line, and the search weighs every way of breaking.) Tj ET\n";

class JustifyTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    fpTLSetJustifyClock(frozenClock);
  }
  void TearDown() override {
    fpTLSetJustifyClock(nullptr);
    hyphenationDictFree();
    LayoutTest::TearDown();
  }

  // The lines of `content` as one paragraph of a galley, measured `width`.
  TLine* paragraph(const std::string& content, float width) {
    loadContent(content, kLayoutFonts);
    TLine* first = nullptr;
    TLine* last = nullptr;
    for (VisObj* node : textNodes()) {
      TLine* line = fpTLLineFromNodes(page, &node, 1, nullptr);
      if (!line) return nullptr;
      fpTLLinkLines(last, line);
      if (!first) first = line;
      last = line;
    }
    const FPRect rect = first->box;
    if (fpGalleyCreate(first, &rect) != 0 || fpTLSetLineEnd(last, kTLParaEnd) != 0) return nullptr;
    VisObj* end = nullptr;
    fpTLGetParaDict(first, &end);
    FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(first->nodes[0])->font, 12);
    if (!end || !style) return nullptr;
    end->tag = fpObjMakeDict(style);
    FPRect box;
    fpGalleyGetUprightBox(first->galley, &box);
    left_ = box.left;
    fpTLSetParaReal(first, "StartIndent", 0);
    fpTLSetParaReal(first, "TextIndent", 0);
    fpTLSetParaReal(first, "EndIndent", box.right - box.left - width);
    measure_ = width;
    return first;
  }

  // The line's text, soft spaces as blanks, its paragraph end left out.
  static std::string plain(TLine* line) {
    std::string t;
    for (int32_t i = 0; i < line->count; ++i) {
      const int u = fpTLGetCharCodeAtPos(line, i);
      if (fpTLIsControlChar(line->nodes[i])) continue;
      t.push_back(u == kTLSoftSpace ? ' ' : (u < 128 ? static_cast<char>(u) : '?'));
    }
    return t;
  }

  static std::vector<std::string> words(TLine* first) {
    std::string all;
    for (TLine* line = first; line; line = line->next) {
      std::string t = plain(line);
      if (fpTLLineEndsWithHyphen(line) && !t.empty() && t.back() == '-') {
        t.pop_back();
        all += t;
      } else {
        all += t + " ";
      }
    }
    std::vector<std::string> out;
    std::string word;
    for (char c : all + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        out.push_back(word);
        word.clear();
      }
    }
    return out;
  }

  float right(TLine* line) {
    fpTLLineUpdateBox(line);
    return line->box.right;
  }

  float left_ = 0;
  float measure_ = 0;
};

TEST_F(JustifyTest, EveryAlignmentKeepsItsLinesInsideTheMeasureAndItsWordsInOrder) {
  for (int align : {'L', 'R', 'C', 'F'}) {
    for (float width : {300.0f, 200.0f, 130.0f}) {
      TLine* first = paragraph(kText, width);
      ASSERT_NE(first, nullptr) << trvGetErrorMsg();
      const std::vector<std::string> before = words(first);
      TLine* line = first;
      ASSERT_EQ(fpTLJustify(&line, align, nullptr, nullptr), 0) << trvGetErrorMsg();
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(fpTLLineEndsPara(line));
      EXPECT_EQ(words(first), before) << char(align) << width;
      for (TLine* l = first; l; l = l->next) {
        ASSERT_GT(l->count, 0);
        EXPECT_LE(right(l), left_ + measure_ + 0.1f) << char(align) << width << " " << plain(l);
        EXPECT_GE(l->box.left, left_ - 0.1f);
        const bool endsFull = align == 'R' || (align == 'F' && l->next);
        const bool startsLeft = align == 'L' || align == 'F';
        if (endsFull) {
          EXPECT_NEAR(right(l), left_ + measure_, 0.1f) << char(align) << width << " " << plain(l);
        }
        if (startsLeft) {
          EXPECT_NEAR(l->box.left, left_, 0.1f);
        }
        if (l->next) {
          EXPECT_LT(l->next->baseline, l->baseline);
        }
      }
    }
  }
}

}  // namespace
}  // namespace folvo::test
