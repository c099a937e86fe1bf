// Save levels and marked content in rebuilt pages: whatever the list holds
// (forms drawn whole with open or extra save levels of their own, nested
// forms, marked content a form leaves open, clips, runs of ExtGState,
// widgets, excluded nodes), the written content restores no state it did
// not save, ends no marked content it did not begin, ends as it began, and
// reads back as the list it was written from (the writer's check is on).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/filters/stream.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/content_writer.h"
#include "doc/write/page_rewrite.h"
#include "doc/write/save.h"
#include "open_test_support.h"
#include "page_contents_run.h"
#include "support/pdf_builder.h"
#include "support/page_oracle.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

// The issue's fixture: the form's content leaves a q open, which Do closes.
const char kPosterContent[] = "q /GS1 gs /Fm1 Do Q 1 0 0 rg 150 150 40 40 re f";
const char kOpenSaveForm[] = "q 10 10 100 100 re W n 0 0 1 rg 20 20 100 100 re f";

struct Page {
  std::string content;
  std::string form1 = "0 0 5 5 re f";
  std::string form2 = "0 0 5 5 re f";
  bool group = false;  // Fm1 is a transparency group
};

PdfBuilder pageDocument(const Page& page) {
  const std::string group = page.group ? " /Group << /S /Transparency >>" : "";
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 4 0 R /Contents 5 0 R "
                 "/Annots [20 0 R] >>")
      .object(4, "<< /Font << /F1 10 0 R >> /ExtGState << /GS1 << /ca 0.8 >> /GS2 << /LW 4 /Font [10 0 R 20] >> >> "
                 "/XObject << /Fm1 11 0 R /Fm2 12 0 R >> /Shading << /Sh1 14 0 R >> >>")
      .stream(5, "<< >>", page.content)
      .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .stream(11, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200]" + group + " >>", page.form1)
      .stream(12, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] >>", page.form2)
      .object(14, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 50 0] /Function << /FunctionType 2 "
                  "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>")
      .object(20, "<< /Type /Annot /Subtype /Widget /Rect [150 10 190 30] /AP << /N 21 0 R >> >>")
      .stream(21, "<< /Type /XObject /Subtype /Form /BBox [0 0 40 20] >>", "q 0 1 0 rg 0 0 40 20 re f")
      .trailer("/Root 1 0 R");
  return builder;
}

// The operators of written content (strings and names passed over).
std::vector<std::string> operators(const std::string& content) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < content.size();) {
    const char c = content[i];
    if (c == '(') {
      int depth = 0;
      for (; i < content.size(); ++i) {
        if (content[i] == '\\') ++i;
        else if (content[i] == '(') ++depth;
        else if (content[i] == ')' && --depth == 0) break;
      }
      ++i;
    } else if (c == '/' || std::isalpha(static_cast<unsigned char>(c)) || c == '\'' || c == '"') {
      std::size_t end = i + 1;
      while (end < content.size() && !std::isspace(static_cast<unsigned char>(content[end])) &&
             !std::strchr("[]<>(){}/", content[end]))
        ++end;
      if (c != '/') words.push_back(content.substr(i, end - i));
      i = end;
    } else {
      ++i;
    }
  }
  return words;
}

// "" when every Q follows its q and every EMC its BDC or BMC, and none is
// left open; else what is out of balance.
std::string imbalance(const std::string& content) {
  int saves = 0, marks = 0;
  for (const std::string& op : operators(content)) {
    if (op == "q") ++saves;
    if (op == "BDC" || op == "BMC") ++marks;
    if (op == "Q" && --saves < 0) return "a Q restores no state";
    if (op == "EMC" && --marks < 0) return "an EMC ends no marked content";
  }
  if (saves) return std::to_string(saves) + " states left saved";
  return marks ? std::to_string(marks) + " marked contents left open" : "";
}

class ContentLevelsTest : public OpenTest {
 protected:
  void TearDown() override {
    if (page_) fpPageRelease(page_);
    doc_.reset();
    OpenTest::TearDown();
  }

  // The page's content written anew from its list (changed by `edit` first)
  // with the writer's check on; "" when the write fails.
  std::string rebuilt(const Page& page, const std::function<void(FPPage*)>& edit = nullptr) {
    doc_ = open(pageDocument(page).build());
    if (!doc_) return "";
    page_ = fpDocGetPage(doc_.get(), 0);
    if (!page_ || fpPageParse(page_) != 0) return "";
    if (edit) edit(page_);
    fpSetCheckWrittenContent(1);
    const int rc = fpPageWriteContent(page_);
    fpSetCheckWrittenContent(0);
    EXPECT_EQ(rc, 0) << trvGetErrorMsg();
    return rc == 0 ? contentText() : "";
  }

  std::string contentText() { return pageContentText(page_); }


  OpenDocPtr doc_;
  FPPage* page_ = nullptr;
};

VisObj* firstOfKind(FPPage* page, int kind) {
  for (VisObj* node = page->listHead.next; node; node = node->next)
    if (node->kind == kind) return node;
  return nullptr;
}

TEST_F(ContentLevelsTest, RebuiltContentKeepsItsLevelsInBalance) {
  const Page rows[] = {
      {kPosterContent, kOpenSaveForm},
      {kPosterContent, kOpenSaveForm, "", true},
      // Extra Q in a form restore nothing outside it.
      {"q /GS1 gs /Fm1 Do Q 1 0 0 rg 150 150 40 40 re f", "Q Q 0 0 1 rg 20 20 100 100 re f Q"},
      // A form that draws a form, each leaving states saved.
      {"q /Fm1 Do Q 5 5 10 10 re f", "q /Fm2 Do 0 0 1 rg 20 20 10 10 re f",
       "q q 1 0 0 1 5 5 cm 0 0 10 10 re W n 0 0 5 5 re f"},
      // Marked content a form leaves open, ended by the page.
      {"/Fm1 Do EMC 20 20 5 5 re f /P BMC 30 30 5 5 re f EMC", "/P BMC 10 10 5 5 re f"},
      {"q 0 0 50 50 re W n /Fm1 Do Q 60 60 5 5 re f", kOpenSaveForm},
      {"q /GS1 gs 10 10 5 5 re f Q 20 20 5 5 re f /GS1 gs 30 30 5 5 re f q /GS2 gs 40 40 5 5 re S Q 50 50 5 5 re S"},
      // A form takes its colours and line width from where it is drawn.
      {"1 0 0 rg 0 0 1 RG 3 w /Fm1 Do 0 g /Fm1 Do", "0 0 5 5 re f 0 0 m 10 10 l S"},
      // A gs that sets the font and the line width wins over Tf and w before it.
      {"BT /F1 12 Tf /GS2 gs 10 20 Td (Hi) Tj ET 2 w /GS2 gs 0 0 m 50 50 l S 2 w 0 0 m 60 50 l S"},
      {"q 0 0 50 50 re W n /GS1 gs /Sh1 sh Q 60 60 5 5 re f"},
      // Content that leaves states saved, or restores more than it saved.
      {"q q 1 0 0 rg 10 10 5 5 re f"},
      {"Q 10 10 5 5 re f Q q 20 20 5 5 re f Q Q"},
  };
  for (const Page& row : rows) {
    SCOPED_TRACE(row.content);
    const std::string text = rebuilt(row);
    EXPECT_EQ(imbalance(text), "") << text;
  }
}

TEST_F(ContentLevelsTest, LevelsOfExcludedNodesAreLeftOutWhole) {
  const struct {
    const char* content;
    int kind;  // the first node of this kind is excluded
  } rows[] = {
      {"q 1 0 0 rg 10 10 5 5 re f Q 20 20 5 5 re f", kVisGSave},
      {"q 1 0 0 rg 10 10 5 5 re f Q 20 20 5 5 re f", kVisGRestore},
      {"/P BMC 10 10 5 5 re f EMC 20 20 5 5 re f", kVisBMC},
      {"/P BMC 10 10 5 5 re f EMC 20 20 5 5 re f", kVisEMC},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.content);
    const int kind = row.kind;
    const std::string text = rebuilt({row.content}, [kind](FPPage* page) {
      if (VisObj* node = firstOfKind(page, kind)) node->excluded = kVisExcluded;
    });
    EXPECT_EQ(imbalance(text), "") << text;
  }
}

TEST_F(ContentLevelsTest, AnUnchangedFormIsDrawnWholeInOneSaveLevel) {
  const std::string text = rebuilt({kPosterContent, kOpenSaveForm});
  EXPECT_NE(text.find("q\n1 0 0 1 0 0 cm\n/Fm1 Do\nQ Q\n"), std::string::npos) << text;
  // The widget's appearance is the annotation's, not the page's.
  EXPECT_EQ(text.find("0 1 0 rg"), std::string::npos) << text;
}

// `source` saved as fvprobe save --rebuild-pages saves it, with the check
// of the written content on: poppler draws the rebuilt page as the source.
void expectRebuiltDrawsAsSource(OpenDocPtr* doc, const std::filesystem::path& source,
                                const std::filesystem::path& dir) {
  *doc = OpenDocPtr(fpDocOpen(source.c_str()));
  ASSERT_NE(*doc, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpDocMarkPagesForRewrite(doc->get(), -1), 0);
  fpSetCheckWrittenContent(1);
  const int rc = fpDocSave((dir / "rebuilt.pdf").c_str(), doc->get(), 1, 0, 0);
  fpSetCheckWrittenContent(0);
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  const auto pictures = dir / "pictures";
  std::filesystem::create_directories(pictures);
  ASSERT_TRUE(renderPages(source, pictures / "in", 72, 1));
  ASSERT_TRUE(renderPages(dir / "rebuilt.pdf", pictures / "out", 72, 1));
  EXPECT_EQ(compareRenderedPages(pictures, {24, 48, 1}), "");
}

// The fixture saved as fvprobe save --rebuild-pages saves it: poppler draws
// the rebuilt page as the source, the red square after the form included.
TEST_F(ContentLevelsTest, ThePosterFixtureDrawsAsItsSource) {
  if (!programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const auto source = pageDocument({kPosterContent, kOpenSaveForm}).write(dir_ / "source.pdf");
  expectRebuiltDrawsAsSource(&doc_, source, dir_);
}

// Lines whose character spacing runs the pen backwards (a negative Tc
// larger than the glyphs' widths): a leading space that the spacing undoes
// is no character of the list, nor is a space inside a string of several,
// so the first character starts off the matrix's origin and a space shown
// alone must stay alone. Saved with the check on, each line is written as
// it is drawn, and poppler draws the rebuilt page as the source.
TEST_F(ContentLevelsTest, LinesThatRunBackwardsAreWrittenAsTheyAreDrawn) {
  const std::string content =
      "BT /F1 12 Tf -12 Tc 150 170 Td ( lW) Tj ET "
      "BT /F1 12 Tf -20 Tc 150 140 Td (ABCDE) Tj ET "
      "BT /F1 12 Tf -12 Tc 150 110 Td (mA) Tj ( ) Tj (B) Tj ET "
      "BT /F1 12 Tf -9 Tc 150 80 Td [(W) -500 (i) 300 ( A) 2000] TJ ( . ) Tj ET "
      "BT /F1 20 Tf -30 Tc 195 50 Td (  l) Tj 0 Tw (l. W) Tj ET";
  EXPECT_NE(rebuilt({content}), "");
  fpPageRelease(page_);
  page_ = nullptr;
  if (!programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const auto source = pageDocument({content}).write(dir_ / "source.pdf");
  expectRebuiltDrawsAsSource(&doc_, source, dir_);
}

// One line of 20,000 glyphs under character and word spacing: its places
// are added up in doubles, so that the line shown whole and the pieces it
// is written back in place every glyph alike (in floats they once drifted
// apart by hundredths of a point).
TEST_F(ContentLevelsTest, ALongLineKeepsItsPlacesWhenWrittenInPieces) {
  const std::string letters = "abcdefghij klmnopqrstuvwxyz";
  std::string text;
  for (uint32_t x = 1; text.size() < 20000;) {
    x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
    text += letters[(x >> 16) % letters.size()];
  }
  EXPECT_NE(rebuilt({"BT /F1 0.5 Tf -0.363 Tc 2.342 Tw 1000.3 50 Td (" + text + ") Tj ET"}), "");
}

}  // namespace
}  // namespace folvo::test
