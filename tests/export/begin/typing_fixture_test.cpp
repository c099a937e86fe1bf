// Typing into small pages that each show one way an edit used to damage a
// page: text over a white box per line or in filled table cells, a word cut
// at a kern, a word that moves to the next line as it is typed, a heading
// above a paragraph, a bullet list, a letter-spaced logo, contents lines
// with leader dots, and fonts (an embedded subset, a Type 3 font) that lack
// the typed character; a title that grows into the text below it, whose
// lines past it are hidden as overset, and the text below paragraphs that
// moves only as far as their growth pushes it; a form label and a table
// cell that grow towards a field's box or a filled cell below them. Each
// is held to what the corpus sweep holds a real page to (typing_check.h),
// and to what it shows: the paragraph reads as typed, its lines start
// where they started, and its text is still drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "begin/typing_check.h"
#include "edit/layout/story_reflow.h"
#include "support/file_io.h"
#include "support/text_oracle.h"
#include "support/pdf_builder.h"
#include "support/pdffonts_oracle.h"
#include "support/pnm.h"
#include "support/tt_builder.h"

namespace folvo::test {
namespace {

// A TrueType subset that shows A, C and the blank only (glyphs 1, 2, 3).
std::string subsetProgram() {
  return TTBuilder()
      .table("head", headTable())
      .table("maxp", maxpTable(4))
      .table("cmap", cmapTable({{3, 1, cmapFormat4({{0x20, 0x20, 3 - 0x20, 0}, {0x41, 0x41, 1 - 0x41, 0},
                                                    {0x43, 0x43, 2 - 0x43, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}))
      .table("hhea", hheaTable(4))
      .table("hmtx", hmtxTable({{500, 0}, {650, 0}, {700, 0}, {280, 0}}))
      .table("post", postTable(0x00030000, false))
      .build();
}

// Widths of codes 32 through 67 for the subset: blank, A and C.
std::string subsetWidths() {
  std::string widths = "280";
  for (int code = 33; code <= 67; ++code) widths += code == 65 ? " 650" : code == 67 ? " 700" : " 0";
  return widths;
}

// Widths of codes 32 through 98 for the Type 3 font: blank, a and b.
std::string type3Widths() {
  std::string widths = "250";
  for (int code = 33; code <= 98; ++code) widths += code >= 97 ? " 500" : " 0";
  return widths;
}

// A text field whose box `field` (x0 y0 x1 y1) its appearance draws framed
// and filled.
std::string fieldObjects(PdfBuilder* pdf, const std::string& field) {
  std::istringstream corners(field);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  corners >> x0 >> y0 >> x1 >> y1;
  const std::string size = std::to_string(x1 - x0) + " " + std::to_string(y1 - y0);
  pdf->object(12, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (applicant) /F 4 /P 3 0 R /Rect [" + field +
                      "] /AP << /N 13 0 R >> >>")
      .stream(13, "<< /Type /XObject /Subtype /Form /BBox [0 0 " + size + "] >>",
              "0.9 g 0 0 " + size + " re f 0 G 0.5 0.5 " + std::to_string(x1 - x0 - 1) + " " +
                  std::to_string(y1 - y0 - 1) + " re S");
  return " /Annots [12 0 R]";
}

// One page of 300 x 200 points with `content`, in Helvetica (F1),
// Helvetica-Bold (F2), a Type 3 font of a, b and the blank (F3) and an
// embedded TrueType subset of A, C and the blank (F5), with a grey
// picture of 2 x 2 samples to draw (Im1); with `field`, a form's text
// field in that box.
std::string typingPage(const std::string& content, const std::string& field = "") {
  const std::string program = subsetProgram();
  PdfBuilder pdf;
  const std::string annots = field.empty() ? "" : fieldObjects(&pdf, field);
  const std::string form = field.empty() ? "" : " /AcroForm << /Fields [12 0 R] >>";
  return pdf.object(1, "<< /Type /Catalog /Pages 2 0 R" + form + " >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources 5 0 R /Contents 4 0 R" + annots +
                     " >>")
      .stream(4, "<< >>", content)
      .object(5,
              "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
              " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"
              " /F3 6 0 R /F5 9 0 R >> /XObject << /Im1 14 0 R >> >>")
      .object(6,
              "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] /FontMatrix [0.001 0 0 0.001 0 0]"
              " /CharProcs << /space 7 0 R /a 8 0 R /b 8 0 R >> /Encoding << /Differences [32 /space 97 /a /b] >>"
              " /FirstChar 32 /LastChar 98 /Widths [" + type3Widths() + "] /Resources << >> >>")
      .stream(7, "<< >>", "250 0 d0")
      .stream(8, "<< >>", "500 0 0 0 450 500 d1 20 0 420 500 re f")
      .object(9, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Small /FirstChar 32 /LastChar 67 /Widths [" +
                     subsetWidths() + "] /Encoding /WinAnsiEncoding /FontDescriptor 10 0 R >>")
      .object(10, "<< /Type /FontDescriptor /FontName /ABCDEF+Small /Flags 32 /ItalicAngle 0 /FontBBox [-10 -200 900 800]"
                  " /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 11 0 R >>")
      .stream(11, "<< /Length1 " + std::to_string(program.size()) + " >>", program)
      .stream(14, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
              std::string("\x40\xC0\xC0\x40", 4))
      .trailer("/Root 1 0 R")
      .build();
}

struct TypingCase {
  const char* name;
  std::string content;
  Typing typing;
};

const TypingCase kTypingCases[] = {
    {"white boxes",
     "1 1 1 rg 8 157 284 12 re f 0 g BT /F1 10 Tf 10 160 Td (The first line of a paragraph drawn over) Tj ET\n"
     "1 1 1 rg 8 145 284 12 re f 0 g BT /F1 10 Tf 10 148 Td (a white box of its own, as some writers) Tj ET\n"
     "1 1 1 rg 8 133 284 12 re f 0 g BT /F1 10 Tf 10 136 Td (draw each line of a page.) Tj ET\n",
     {"draw ", kTyped}},
    {"filled cells",
     "0.8 g 10 150 140 20 re f 0 g BT /F1 10 Tf 14 156 Td (Label one) Tj ET\n"
     "0.9 g 150 150 140 20 re f 0 g BT /F1 10 Tf 154 156 Td (Header value) Tj ET\n"
     "0.9 g 10 130 140 20 re f 0 g BT /F1 10 Tf 14 136 Td (Label two) Tj ET\n"
     "0.8 g 150 130 140 20 re f 0 g BT /F1 10 Tf 154 136 Td (Other value) Tj ET\n",
     {"Label", "s"}},
    {"word cut at a kern",
     "BT /F1 10 Tf 10 160 Td (Our )Tj 19.45 0 Td (e)Tj 5.3 0 Td (xperiments were run on a small)Tj "
     "-24.75 -12 Td (cluster of machines over three)Tj 0 -12 Td (weeks of the spring.)Tj ET\n",
     {"Our ", kTyped}},
    {"word moved to the next line",
     "BT /F1 10 Tf 10 160 Td (The program runs sandboxed) Tj 0 -12 Td (and the tests check each) Tj "
     "0 -12 Td (result it gives.) Tj ET\n",
     {"sandboxed", " unbelievably wonderful"}},
    {"heading",
     "BT /F2 14 Tf 10 170 Td (Introduction) Tj /F1 10 Tf 0 -22 Td (This paper looks at how the pages) Tj "
     "0 -12 Td (of a document are edited in place) Tj 0 -12 Td (by the people who read them.) Tj ET\n",
     {"This paper ", kTyped}},
    {"bullet list",
     "BT /F1 10 Tf 10 170 Td (\\225) Tj 10 0 Td (The first item of the list runs) Tj 0 -12 Td "
     "(on to a second line here.) Tj -10 -14 Td (\\225) Tj 10 0 Td (The second item is short.) Tj ET\n",
     {"The first ", kTyped}},
    {"letter-spaced logo",
     "BT /F1 10 Tf 10 160 Td (Pages set in )Tj 1 Tc (TeX)Tj 0 Tc ( are easy to read and the)Tj "
     "0 -12 Td (logo keeps its spacing when)Tj 0 -12 Td (a word is typed.)Tj ET\n",
     {"Pages ", kTyped}},
    {"leader dots",
     "BT /F1 10 Tf 10 175 Td (Introduction . . . . . . . . . . . . . . . . . 1) Tj 0 -12 Td "
     "(Methods . . . . . . . . . . . . . . . . . . . . 4) Tj ET\n"
     "BT /F1 10 Tf 10 130 Td (A paragraph below the contents runs) Tj 0 -12 Td (over two lines of text.) Tj ET\n",
     {"A paragraph ", kTyped}},
    {"subset lacking Z",
     "BT /F5 10 Tf 10 160 Td (ACCA CACA ACAC CCA) Tj 0 -12 Td (CAAC ACCA AC) Tj ET\n", {"ACCA ", "Z"}},
    {"Type 3 font lacking Z", "BT /F3 10 Tf 10 160 Td (ab ba abab bba) Tj 0 -12 Td (baab ab ba) Tj ET\n",
     {"ba ", "Z"}},
};

// The words of `words` in the boxes, as read: by line from the top, then
// from the left, one blank apart.
std::string readIn(const OraclePage& words, const std::vector<ShownBox>& boxes) {
  OraclePage in = wordsIn(words, boxes);
  std::stable_sort(in.begin(), in.end(), [](const OracleWord& a, const OracleWord& b) {
    const float ay = std::round((a.yMin + a.yMax) / 4), by = std::round((b.yMin + b.yMax) / 4);
    return ay != by ? ay < by : a.xMin < b.xMin;
  });
  std::string out;
  for (const OracleWord& w : in) out += (out.empty() ? "" : " ") + w.text;
  return out;
}

// Dark samples in the boxes (each pixel once).
long inkIn(const Pnm& picture, const std::vector<ShownBox>& boxes) {
  long ink = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const ShownBox& b) {
        return x + 0.5f >= b.x0 && x + 0.5f <= b.x1 && y + 0.5f >= b.y0 && y + 0.5f <= b.y1;
      });
      const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * picture.components;
      if (inside && picture.samples[at] < picture.maxValue / 2) ++ink;
    }
  return ink;
}

// The names of the embedded fonts pdffonts lists for `pdf`.
std::vector<std::string> embeddedFonts(const std::filesystem::path& pdf) {
  std::vector<std::string> names;
  if (const auto rows = runPdffonts(pdf))
    for (const PdffontsRow& row : *rows)
      if (row.embedded) names.push_back(row.name);
  return names;
}

// `text` with `typed` put after the first `after`.
std::string typedInto(std::string text, const Typing& typing) {
  const std::size_t at = text.find(typing.after);
  if (at == std::string::npos) return "(no '" + std::string(typing.after) + "' in '" + text + "')";
  std::string typed = typing.text;
  text.insert(at + std::strlen(typing.after), typed);
  std::string collapsed;
  for (char c : text)
    if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
  while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

class TypingFixtureTest : public TypingCheckTest {};

TEST_F(TypingFixtureTest, EachSmallPageChangesOnlyTheTypedParagraphAndKeepsItsShape) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  for (const TypingCase& c : kTypingCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path source = dir_ / "source.pdf";
    writeFile(source, typingPage(c.content));
    ASSERT_TRUE(checkTyping(source, 1, c.typing)) << "nothing to type into";
    EXPECT_EQ(typed_.newText, typedInto(typed_.oldText, c.typing)) << "the paragraph's text, blanks and all";
    // Lines start where they started: a first-line or hanging indent stays.
    const std::size_t lines = std::min(typed_.oldStarts.size(), typed_.newStarts.size());
    for (std::size_t i = 0; i < lines; ++i)
      EXPECT_NEAR(typed_.newStarts[i], typed_.oldStarts[i], 0.5) << "line " << i + 1;
    // As poppler reads the paragraph, blanks aside (a font change can read
    // as one; the story's blanks are held above).
    const OraclePage was = pageWordBoxes(dir_ / "rewritten.pdf", 1), is = pageWordBoxes(dir_ / "typed.pdf", 1);
    EXPECT_EQ(withoutBlanks(readIn(is, typed_.newPara).c_str()),
              withoutBlanks(typedInto(readIn(was, typed_.oldPara), c.typing).c_str()))
        << "as poppler reads the saved paragraph";
    // Nothing the text was drawn over now hides it.
    EXPECT_GE(inkIn(readPnm(dir_ / "t.ppm"), typed_.newPara), inkIn(readPnm(dir_ / "r.ppm"), typed_.oldPara));
    // A character no font of the page has comes from an installed font,
    // embedded in the saved file.
    if (std::string(c.typing.text) == "Z") {
      std::vector<std::string> added = embeddedFonts(dir_ / "typed.pdf");
      std::erase_if(added, [](const std::string& name) { return name == "[none]" || name == "ABCDEF+Small"; });
      EXPECT_EQ(added.size(), 1u) << testing::PrintToString(added);
    }
    checkUndo(source, 1, c.typing);
  }
}


// A page whose typed paragraph grows into text of another galley below
// it: a title over its authors.
struct GrowingCase {
  const char* name;
  std::string content;
  Typing typing;
  const char* below;  // text of the line below, which keeps its place
};

const GrowingCase kGrowingCases[] = {
    {"title over its authors",
     "BT /F2 16 Tf 20 170 Td (A Title Set Large) Tj ET\n"
     "BT /F1 10 Tf 20 152 Td (Ann Author and Ben Author) Tj ET\n"
     "BT /F1 10 Tf 20 120 Td (The body starts here with a paragraph of plain text.) Tj ET\n",
     {"Large", " with three more words"},
     "Ann"},
};

TLine* lineHolding(TRVPage* page, const char* text) {
  for (TextGalley* galley : trvPageGalleysInOrder(page))
    for (TLine* line = galley->firstLine; line && line->galley == galley; line = line->next)
      if (typingLineText(line).find(text) != std::string::npos) return line;
  return nullptr;
}

// A paragraph grown past the text below it draws none of its lines over
// that text: its lines beyond the room its galley has are hidden, its
// galley marked overset, and they are saved as invisible text that reads
// in place and comes back hidden; the text below keeps its place; undone,
// the page is the source again.
TEST_F(TypingFixtureTest, AParagraphGrownIntoTheTextBelowHidesWhatReachesIt) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  for (const GrowingCase& c : kGrowingCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path source = dir_ / "source.pdf", out = dir_ / "grown.pdf";
    writeFile(source, typingPage(c.content));
    Session s;
    TypingTarget t;
    ASSERT_TRUE(open(source, 1, &s, &t, c.typing.after));
    TLine* below = lineHolding(s.layoutPage, c.below);
    ASSERT_NE(below, nullptr);
    ASSERT_NE(below->galley, t.first->galley) << "the text below is a galley of its own";
    const FPRect belowBox = below->extent;
    ASSERT_EQ(fpTLStoryCollisions(t.first), 0);
    TextGalley* galley = t.first->galley;
    ASSERT_EQ(typeText(t.first, t.caret, c.typing.text), 0) << trvGetErrorMsg();
    EXPECT_EQ(fpTLStoryCollisions(galley->firstLine), 0) << "a line drawn over the text below";
    EXPECT_EQ(fpGalleyIsOverset(galley), 1);
    int hidden = 0;
    for (TLine* l = galley->firstLine; l && l->galley == galley; l = l->next)
      hidden += l->count > 0 && fpTLLineIsInvisible(l) ? 1 : 0;
    EXPECT_GT(hidden, 0) << "no line hidden";
    EXPECT_FLOAT_EQ(below->extent.top, belowBox.top) << "the text below stays";
    EXPECT_FLOAT_EQ(below->extent.left, belowBox.left);
    save(&s, out);
    // The hidden words are saved as invisible text, read where they are.
    const OraclePage words = pageWordBoxes(out, 1);
    std::string read;
    for (const OracleWord& w : words) read += w.text + " ";
    std::istringstream typed(std::string(c.typing.text) + " " + c.below);
    for (std::string word; typed >> word;) EXPECT_NE(read.find(word), std::string::npos) << word << " in: " << read;
    // Reopened, the galley's last lines come back hidden.
    {
      Session again;
      TypingTarget at;
      ASSERT_TRUE(open(out, 1, &again, &at, c.typing.after));
      EXPECT_EQ(fpTLStoryCollisions(at.first), 0) << "reopened, a line is drawn over the text below";
    }
    ASSERT_TRUE(saveRewritten(source, dir_ / "rewritten.pdf", 1));
    checkUndo(source, 1, c.typing);
  }
}


// A paragraph that grows towards a box drawn below it: a form's field, the
// filled or framed cell of the next table row, a filled box holding text
// of its own, the foot of the frame around it, a rule, a picture, a box
// beside the next paragraph that the growth pushes down; and a cell whose
// frame holds room for its text.
struct BoxBelowCase {
  const char* name;
  std::string content;
  std::string field;  // a text field's box, or empty
  Typing typing;
  FPRect box;    // the box below (top, left, bottom, right)
  int overset;   // whether the typed text reaches it
};

const BoxBelowCase kBoxBelowCases[] = {
    {"form label above its field",
     "BT /F1 10 Tf 20 150 Td (Name of the applicant:) Tj ET\n"
     "BT /F1 10 Tf 20 100 Td (Signed and dated below.) Tj ET\n",
     "20 120 220 140",
     {"applicant", " as written on the passport"},
     {140, 20, 120, 220},
     1},
    {"table cell above an empty row",
     "0.8 g 10 150 140 20 re f 0 g BT /F1 10 Tf 14 156 Td (Label one) Tj ET\n"
     "0.9 g 150 150 140 20 re f 0 g BT /F1 10 Tf 154 156 Td (Header value) Tj ET\n"
     "0.8 g 10 130 140 20 re f\n"
     "0.9 g 150 130 140 20 re f 0 g BT /F1 10 Tf 154 136 Td (Other value) Tj ET\n",
     "",
     {"Label one", " and a good many more words"},
     {150, 10, 130, 150},
     1},
    {"paragraph above a filled box with text",
     "BT /F1 10 Tf 10 180 Td (The paragraph above the box runs on over) Tj 0 -12 Td (two lines of plain text.) Tj\n"
     "0 -12 Td (A last short line.) Tj ET\n"
     "0.8 g 8 120 284 26 re f 0 g BT /F1 10 Tf 12 128 Td (Text set in a filled box) Tj ET\n",
     "",
     {"runs on over", " and on, with three words more"},
     {146, 8, 120, 292},
     1},
    {"table cell above a row of stroked borders",
     "0 G 0.5 w 10 150 140 20 re S 150 150 140 20 re S 10 130 140 20 re S 150 130 140 20 re S\n"
     "BT /F1 10 Tf 14 156 Td (Label one) Tj ET BT /F1 10 Tf 154 156 Td (Header value) Tj ET\n"
     "BT /F1 10 Tf 154 136 Td (Other value) Tj ET\n",
     "",
     {"Label one", " and a good many more words"},
     {150, 10, 130, 150},
     1},
    {"table cell whose frame has room below its text",
     "0 G 0.5 w 10 90 140 80 re S 150 90 140 80 re S 10 70 140 20 re S 150 70 140 20 re S\n"
     "BT /F1 10 Tf 14 156 Td (Label one) Tj ET BT /F1 10 Tf 154 156 Td (Header value) Tj ET\n"
     "BT /F1 10 Tf 154 76 Td (Other value) Tj ET\n",
     "",
     {"Label one", " more"},
     {90, 10, 70, 150},
     0},
    {"note in a frame with nothing below",
     "0 G 0.5 w 10 100 280 70 re S BT /F1 10 Tf 14 156 Td (A note in a frame) Tj ET\n",
     "",
     {"in a frame", " with a good many words more typed into it so that it runs on past the foot of its frame"},
     {101, 10, 40, 290},
     1},
    {"heading above a rule",
     "BT /F2 14 Tf 10 170 Td (Introduction) Tj ET 0 G 1 w 10 160 m 290 160 l S\n"
     "BT /F1 10 Tf 10 120 Td (The paragraph further below the rule.) Tj ET\n",
     "",
     {"Introduction", " to the methods of this paper"},
     {161.5f, 10, 158.5f, 290},
     1},
    {"paragraph above a picture",
     "BT /F1 10 Tf 10 180 Td (The paragraph above the picture runs on) Tj 0 -12 Td (over two lines of plain text.) Tj\n"
     "0 -12 Td (A last short line.) Tj ET q 280 46 0 0 10 100 cm /Im1 Do Q\n",
     "",
     {"runs on", " and on and on, with a good many words more"},
     {146, 10, 100, 290},
     1},
    {"paragraph above one a box stands beside",
     "BT /F1 10 Tf 10 180 Td (The first paragraph runs over two lines) Tj 0 -12 Td (and ends here.) Tj\n"
     "0 -12 Td (The second paragraph runs on over) Tj 0 -12 Td (two lines.) Tj ET 0.8 g 100 141 80 11 re f\n",
     "",
     {"ends here.", " Some words more are typed"},
     {152, 100, 141, 180},
     1},
};

// The boxes of a 300 x 200 page, as shown, that leave out `box` (page
// space).
std::vector<ShownBox> allBut(const FPRect& box) {
  const float x0 = box.left, x1 = box.right, y0 = 200 - box.top, y1 = 200 - box.bottom;
  return {{0, 0, 300, y0}, {0, y1, 300, 200}, {0, y0, x0, y1}, {x1, y0, 300, y1}};
}

// A paragraph grown past the top of a box below it draws none of its
// lines over the box, nor pushes a line of its galley into it: what
// reaches it is hidden as overset; a frame around the text stops it only
// at its foot; undone, the page is the source again.
TEST_F(TypingFixtureTest, AParagraphGrownTowardsABoxBelowHidesWhatReachesIt) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  for (const BoxBelowCase& c : kBoxBelowCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path source = dir_ / "source.pdf";
    writeFile(source, typingPage(c.content, c.field));
    Session s;
    TypingTarget t;
    ASSERT_TRUE(open(source, 1, &s, &t, c.typing.after));
    TextGalley* galley = t.first->galley;
    const auto overBox = [&] {
      std::vector<std::string> over;
      for (TextGalley* g : trvPageGalleysInOrder(s.layoutPage))
        for (TLine* l = g->firstLine; l && l->galley == g; l = l->next) {
          FPRect box = l->extent;
          fpRectNormalise(&box);
          const bool shown = l->count > 0 && !fpTLLineIsInvisible(l);
          if (shown && box.bottom + 1 < c.box.top && box.top > c.box.bottom && box.right > c.box.left &&
              box.left < c.box.right)
            over.push_back(typingLineText(l));
        }
      return over;
    };
    // Text set in the box is drawn over it before and after.
    const std::vector<std::string> inBox = overBox();
    ASSERT_EQ(typeText(t.first, t.caret, c.typing.text), 0) << trvGetErrorMsg();
    EXPECT_EQ(overBox(), inBox) << "a line drawn over the box below";
    EXPECT_EQ(fpGalleyIsOverset(galley), c.overset) << "whether the text reached the box";
    save(&s, dir_ / "grown.pdf");
    ASSERT_TRUE(saveRewritten(source, dir_ / "rewritten.pdf", 1));
    // As poppler draws the saved page, the box is drawn as it was.
    EXPECT_EQ(comparePixels(pagePicture(dir_ / "rewritten.pdf", 1, dir_ / "r.ppm"),
                            pagePicture(dir_ / "grown.pdf", 1, dir_ / "g.ppm"), allBut(c.box)),
              "")
        << "drawn over the box below";
    checkUndo(source, 1, c.typing);
  }
}

// Text below a paragraph that moves only as far as the paragraph's growth
// pushes it: the next paragraph of a page whose lines a browser set on its
// pixel grid (a point and a half apart here and there) when a word typed
// adds no line; a page number set far below the body in its block when a
// line is added.
struct StayingCase {
  const char* name;
  std::string content;
  Typing typing;
  const char* below;  // text of a line below the paragraph, which stays
};

const StayingCase kStayingCases[] = {
    {"lines on a pixel grid",
     "BT /F1 10 Tf 10 180 Td (Lines of a page that a browser printed stand on its) Tj\n"
     "0 -12.75 Td (pixel grid, so that the distance between two of) Tj\n"
     "0 -12 Td (them is now and then a pixel more than the rest) Tj 0 -12.75 Td (of them are.) Tj\n"
     "0 -18.75 Td (The next paragraph keeps its place when) Tj 0 -12 Td (the one above it gains no line.) Tj ET\n",
     {"a p", "ow"},
     "next paragraph"},
    {"page number in the body's block",
     "BT /F1 10 Tf 10 180 Td (The body of the page runs over two lines of) Tj 0 -12 Td (text and ends here.) Tj\n"
     "0 -12 Td (A second paragraph follows the first one.) Tj 0 -40 Td (7) Tj ET\n",
     {"ends here.", " Three more words were typed into it"},
     "7"},
};

TEST_F(TypingFixtureTest, TheTextBelowAParagraphMovesOnlyAsFarAsItsGrowthPushesIt) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  for (const StayingCase& c : kStayingCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path source = dir_ / "source.pdf";
    writeFile(source, typingPage(c.content));
    Session s;
    TypingTarget t;
    ASSERT_TRUE(open(source, 1, &s, &t, c.typing.after));
    TLine* below = lineHolding(s.layoutPage, c.below);
    ASSERT_NE(below, nullptr);
    const float baseline = below->baseline;
    std::vector<float> para;
    for (TLine* l = fpTLParaFirstLine(t.first); l; l = fpTLLineEndsParaMark(l) ? nullptr : l->next)
      para.push_back(l->baseline);
    ASSERT_EQ(typeText(t.first, t.caret, c.typing.text), 0) << trvGetErrorMsg();
    EXPECT_FLOAT_EQ(below->baseline, baseline) << "the line below moved";
    // The paragraph's lines that were there stay where they stood.
    std::size_t i = 0;
    for (TLine* l = fpTLParaFirstLine(t.first); l && i < para.size(); l = fpTLLineEndsParaMark(l) ? nullptr : l->next)
      EXPECT_FLOAT_EQ(l->baseline, para[i++]) << "line " << i;
    s.layout.reset();
    fpPageRelease(s.page);
    s.doc.reset();
    ASSERT_TRUE(checkTyping(source, 1, c.typing));
    checkUndo(source, 1, c.typing);
  }
}

}  // namespace
}  // namespace folvo::test
