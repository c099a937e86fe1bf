// The content writer: display lists written as content and read back node
// by node, the exact text of small cases, and whole pages whose /Contents
// is replaced (or, where it must not be, kept).
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content_test_support.h"
#include "page_contents_run.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/filters/stream.h"
#include "core/parser/xref.h"
#include "doc/write/content_writer.h"
#include "core/objects/dict_find.h"
#include "doc/content/image_data.h"
#include "doc/page/page_parse.h"
#include "support/growth.h"
#include "doc/page/page_state.h"
#include "doc/content/path_build.h"
#include "doc/content/path_node.h"
#include "core/geometry/path_op.h"
#include "doc/content/path_walk.h"
#include "doc/content/vis_list.h"
#include "doc/content/text_node.h"
#include "fonts/font/font_record.h"
#include "support/file_io.h"

namespace folvo::test {
namespace {

// Fonts F1 (simple), F2 (Identity-H CID font), F3 (the same CID font
// written vertically, Identity-V, CID 0x42 with W2 metrics of its own) and
// F4 (codes of one to four bytes, as UTF-8 lays them out), image Im1 (2 x 2 RGB),
// form Fm1, an Indexed space CS0, ExtGStates GS1 and GS2 (line style and
// font), GS3 (a miter limit), SM (a soft mask) and a property list MC0.
const char kWriterResources[] =
    "<< /Font << /F1 10 0 R /F2 11 0 R /F3 15 0 R /F4 17 0 R >> /XObject << /Im1 12 0 R /Fm1 13 0 R >> "
    "/ColorSpace << /CS0 [/Indexed /DeviceRGB 1 <ff000000ff00>] /CG [/CalGray << /WhitePoint [1 1 1] >>] >> "
    "/ExtGState << /GS1 << /CA 0.5 >> /GS2 << /LW 3 /LC 1 /LJ 2 /Font [10 0 R 20] >> /GS3 << /ML 2.5 >> "
    "/SM << /SMask << /S /Luminosity /G 13 0 R >> >> >> /Properties << /MC0 << /Title (x) >> >> >>";

PdfBuilder writerDocument(const std::string& content = "", const std::string& secondPageContents = "") {
  PdfBuilder builder;
  const std::string kids = secondPageContents.empty() ? "[3 0 R]" : "[3 0 R 6 0 R]";
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids " + kids + " /Count " + (secondPageContents.empty() ? "1" : "2") + " >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R /Contents 5 0 R >>")
      .object(4, kWriterResources)
      .stream(5, "<< >>", content)
      .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .object(11, "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-H /DescendantFonts [14 0 R] >>")
      .stream(12, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB >>",
              std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12))
      .stream(13, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>", "0 0 5 5 re f")
      .object(14, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Arial /CIDSystemInfo << /Registry (Adobe) "
                  "/Ordering (Identity) /Supplement 0 >> /DW 500 >>")
      .object(15, "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-V /DescendantFonts [16 0 R] >>")
      .object(16, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Arial /CIDSystemInfo << /Registry (Adobe) "
                  "/Ordering (Identity) /Supplement 0 >> /DW 500 /W2 [66 [-700 200 800]] >>")
      .object(17, "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding 18 0 R /DescendantFonts [14 0 R] >>")
      .stream(18, "<< /Type /CMap /CMapName /Utf8-H >>",
              "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
              "4 begincodespacerange <00> <7F> <C080> <DFBF> <E08080> <EFBFBF> <F0808080> <F7BFBFBF> "
              "endcodespacerange\n4 begincidchar <61> 1 <62> 2 <e38081> 3 <f0a8a780> 4 endcidchar\n"
              "endcmap CMapName currentdict /CMap defineresource pop end end")
      .trailer("/Root 1 0 R");
  if (!secondPageContents.empty())
    builder.object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R /Contents " +
                          secondPageContents + " >>");
  return builder;
}

std::string number(double value) {
  std::ostringstream out;
  out.precision(2);
  out << std::fixed << (std::fabs(value) < 0.005 ? 0.0 : value);
  return out.str();
}

std::string colour(const FPColour& c) {
  std::string text = std::to_string(c.space) + "(";
  for (int i = 0; i < c.count; ++i) text += number(c.comps[i]) + " ";
  return text + ")";
}

std::string matrix(const FPMatrix& m) {
  return "[" + number(m.a) + " " + number(m.b) + " " + number(m.c) + " " + number(m.d) + " " + number(m.e) + " " +
         number(m.f) + "]";
}

// The segments of a path as its enumerator gives them (the callbacks take
// no state of their own, so the text goes through one static pointer).
std::string* segmentText = nullptr;

void addPoint(const FPPoint& p) { *segmentText += " " + number(p.x) + "," + number(p.y); }

std::string segments(const VisObj* node) {
  std::string text;
  segmentText = &text;
  FPPathCallbacks callbacks = {};
  callbacks.moveTo = [](const FPPoint* p, void*) {
    *segmentText += " m";
    addPoint(*p);
    return 1;
  };
  callbacks.lineTo = [](const FPPoint* p, void*) {
    *segmentText += " l";
    addPoint(*p);
    return 1;
  };
  callbacks.curveTo = [](const FPPoint* a, const FPPoint* b, const FPPoint* c, void*) {
    *segmentText += " c";
    for (const FPPoint* p : {a, b, c}) addPoint(*p);
    return 1;
  };
  callbacks.closePath = [](void*) {
    *segmentText += " h";
    return 1;
  };
  fpPathEnumerate(node, &callbacks, nullptr);
  segmentText = nullptr;
  return text;
}

std::string tagOf(const VisObj* node) {
  return node->tag.type == kObjName ? node->tag.v.name->text : "";
}

// What a visual or marked node draws or marks, in page space: what must
// survive being written and read again. Save levels are left out (images
// gain their own); the clip is named by the position of the clipping path.
std::string describe(const VisObj* node, const std::vector<const VisObj*>& described) {
  std::string text = "kind " + std::to_string(node->kind);
  for (std::size_t i = 0; i < described.size(); ++i)
    if (node->clipParent == described[i]) text += " clip#" + std::to_string(i);
  switch (node->kind) {
    case kVisText: {
      const VisText* t = fpVisText(node);
      text += " font " + std::string(t->font && t->font->dict ? "set" : "none") + " mode " +
              std::to_string(t->renderMode & 15) + " fill " + colour(t->fill) + " stroke " + colour(t->stroke) +
              " width " + number(t->lineWidth);
      if (fpTextIsStroked(node)) text += " miter " + number(fpTextGetMiterLimit(node));
      text += " chars";
      for (int32_t i = 0; t->glyphs && i < t->glyphs->count; ++i) {
        const FPCharEntry& e = t->glyphs->entries[i];
        text += " " + std::to_string(e.code) + "@" + number(e.x0) + "," + number(e.y0) + "-" + number(e.x1) + "," +
                number(e.y1);
      }
      return text;
    }
    case kVisPath: {
      const VisPath* p = fpVisPath(node);
      return text + " paint " + std::to_string(p->paintCode) + " fill " + colour(p->fill) + " stroke " +
             colour(p->stroke) + " width " + number(p->lineWidth) + " join " + std::to_string(p->lineJoin) +
             " cap " + std::to_string(p->lineCap) + " miter " + number(fpPathGetMiterLimit(node)) + " flatness " +
             number(p->flatness) + segments(node);
    }
    case kVisImage:
    case kVisInlineImage: {
      const VisImage* image = fpVisImage(node);
      text += " " + matrix(image->info.ctm) + " " + std::to_string(image->info.width) + "x" +
              std::to_string(image->info.height) + " bpc " + std::to_string(image->info.bitsPerComponent) +
              " space " + colour(image->info.colour) + " decode " + std::to_string(image->info.decodeCount) +
              " data";
      if (uint8_t* raw = fpImageCopyUndecoded(node)) {
        for (uint32_t i = 0; i < image->dataLength; ++i) text += " " + std::to_string(raw[i]);
        std::free(raw);
      }
      return text;
    }
    case kVisFormStart: return text + " " + matrix(fpVisForm(node)->invokeMatrix);
    case kVisBDC:
    case kVisBMC:
    case kVisMP:
    case kVisDP: {
      const FPObj& operand = fpVisMarked(node)->operand;
      return text + " " + tagOf(node) + " operand " + std::to_string(operand.type);
    }
    // An EMC node is a bare node: it has no operand to read.
    case kVisEMC: return text + " " + tagOf(node);
    default: return text;
  }
}

bool isDescribed(const VisObj* node) { return node->kind != kVisGSave && node->kind != kVisGRestore; }

class ContentWriterTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    load(writerDocument());
  }

  // The glyphs of the page's text in list order; the page is reset after.
  std::vector<FPCharEntry> glyphsThenReset() {
    std::vector<FPCharEntry> entries;
    for (const VisObj* node : nodes())
      if (node->kind == kVisText)
        for (int32_t i = 0; i < fpVisText(node)->glyphs->count; ++i) entries.push_back(fpVisText(node)->glyphs->entries[i]);
    fpPageReset(page);
    return entries;
  }

  std::vector<std::string> described() const {
    std::vector<const VisObj*> seen;
    std::vector<std::string> lines;
    for (const VisObj* node : nodes()) {
      if (!isDescribed(node)) continue;
      lines.push_back(describe(node, seen));
      seen.push_back(node);
    }
    return lines;
  }

  // The page's list written as content; "" when the writer fails.
  std::string written() {
    const auto path = dir_ / "content.txt";
    trvClearError();
    if (fpVisListWrite(page, page->listHead.next, nullptr, path.c_str(), nullptr, page->resources) != 0) return "";
    return readFile(path);
  }

  // What the list of `content` is written as; the list is emptied again.
  std::string writtenFor(const char* content) {
    EXPECT_EQ(run(content), 0) << trvGetErrorMsg();
    std::string text = written();
    fpPageReset(page);
    return text;
  }

  // Runs `content`, writes the list and reads what was written into a
  // fresh list: both lists must describe the same nodes.
  void expectRoundTrip(const std::string& content) {
    SCOPED_TRACE(content);
    ASSERT_EQ(run(content), 0) << trvGetErrorMsg();
    const std::vector<std::string> before = described();
    const std::string text = written();
    ASSERT_FALSE(text.empty()) << trvGetErrorMsg();
    fpPageReset(page);
    ASSERT_EQ(run(text), 0) << text << "\n" << trvGetErrorMsg();
    EXPECT_EQ(described(), before) << text;
    fpPageReset(page);
  }
};

TEST_F(ContentWriterTest, TextReadsBackWithItsPlacesAndState) {
  for (const char* content : {
           "BT /F1 12 Tf 10 20 Td (Hello) Tj ET",
           "BT /F1 12 Tf 2 Tc 3 Tw 10 20 Td (A B C) Tj ET",
           "BT /F1 12 Tf 80 Tz 4 Ts 10 20 Td [(AB) -250 (C D) 120 (E)] TJ ET",
           "BT /F1 10 Tf 1 0 0 RG 0.5 w 1 Tr 10 50 Td (Stroked) Tj ET",
           "BT /F1 10 Tf 0 0 1 rg 1 0 0 RG 2 Tr 10 50 Td (Both) Tj 3 Tr (Hidden) Tj ET",
           "BT /F1 10 Tf 0.3 0.5 0.5 0.3 40 40 Tm (Turned) Tj ET",
           "BT /F1 10 Tf 4 Tr 10 50 Td (Fill) Tj 5 Tr (Stroke) Tj 6 Tr (Both) Tj ET 0 0 200 100 re f",
           "BT /F1 10 Tf 7 Tr 10 50 Td (Clip) Tj 0 -12 Td (More) Tj ET 0 0 200 100 re f",
           "BT /F2 10 Tf 10 20 Td <00410042> Tj ET",
           "BT /F3 10 Tf 100 90 Td <004100420041> Tj ET",
           "BT /F3 10 Tf 1 Tc 100 90 Td [<0041> 120 <00420041> -30 <0042>] TJ ET",
           "BT /F4 10 Tf 10 20 Td <61e38081f0a8a78062> Tj ET",
           "q 2 0 0 2 0 0 cm BT /F1 6 Tf 1 Tr 0.25 w 5 5 Td (Scaled) Tj ET Q",
           // Spacing that runs the pen backwards: a leading space it undoes
           // is left out, a space shown alone is kept.
           "BT /F1 12 Tf -12 Tc 100 50 Td ( lW) Tj ET",
           "BT /F1 12 Tf -12 Tc 100 50 Td (mA) Tj ( ) Tj (B) Tj ET",
           // Stroked text keeps its miter limit.
           "BT /F1 10 Tf 1 Tr 3 w 1.5 M 10 50 Td (Mitred) Tj ET",
       })
    expectRoundTrip(content);
}

TEST_F(ContentWriterTest, PathsReadBackWithEverySegmentKindAndPaint) {
  for (const char* content : {
           "10 10 m 20 30 l 40 10 50 50 60 10 c 70 70 80 80 v 90 90 95 95 y h S",
           "10 10 50 40 re f 60 10 20 20 re f*",
           "1 0 0 rg 0 0 1 RG 3 w 1 j 2 J 10 10 m 90 90 l B",
           "10 10 m 90 10 l 90 90 l h B* 10 10 m 50 50 l n",
           "1 J 4 w 10 10 m h S 20 20 m h 30 30 m 40 40 l S",
           "[4 2] 1 d 2 w 10 10 m 90 10 l S",
           // Miter limits set by M and by a gs, the default again after a Q.
           "q 3 M 4 w 10 10 m 90 50 l 10 90 l S /GS3 gs 10 10 m 50 90 l 90 10 l S 1.5 M 20 20 m 30 30 l S Q "
           "10 10 m 90 50 l 10 90 l S",
           "5 i 10 10 m 90 10 l S 0 i 10 20 m 90 20 l S",
           "q 0.5 0 0 0.5 10 10 cm 4 w 0 0 m 100 0 l S Q",
           "/CS0 cs 1 sc 10 10 20 20 re f /CG cs 0.5 sc 40 10 20 20 re f",
           "0.1 0.2 0.3 0.4 k 10 10 20 20 re f",
           // The Pattern space before any pattern is chosen paints with none.
           "/Pattern cs 10 10 20 20 re f /Pattern CS 10 10 m 90 10 l S",
       })
    expectRoundTrip(content);
}

TEST_F(ContentWriterTest, ClipsKeepTheirMembers) {
  for (const char* content : {
           "q 0 0 100 50 re W n 10 10 m 90 40 l S Q 10 60 m 90 90 l S",
           "q 10 10 m 90 10 l 50 90 l h W* n 0 0 200 100 re f Q",
           "q 0 0 100 50 re W n BT /F1 12 Tf 10 20 Td (Clipped) Tj ET Q",
       })
    expectRoundTrip(content);
}

TEST_F(ContentWriterTest, ImagesReadBackInTheirSpaces) {
  for (const char* content : {
           "q 20 0 0 10 30 40 cm /Im1 Do Q",
           "q 20 0 0 20 10 10 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x10\x80\xf0\x20 EI Q",
           "q 20 0 0 20 10 10 cm BI /W 2 /H 1 /BPC 8 /CS /RGB ID \xff\x01\x01\x01\xff\x01 EI Q",
           "q 20 0 0 20 10 10 cm BI /W 2 /H 1 /BPC 8 /CS /CS0 ID \x01\x01 EI Q",
           "q 20 0 0 20 10 10 cm BI /W 2 /H 2 /BPC 8 /CS /G /D [1 0] ID \x10\x80\xf0\x20 EI Q",
           "q 1 0 0 rg 20 0 0 20 10 10 cm BI /W 8 /H 2 /BPC 1 /IM true ID \xf0\x0f EI Q",
       })
    expectRoundTrip(content);
}

TEST_F(ContentWriterTest, MarkedContentAndFormsReadBack) {
  for (const char* content : {
           "/Span << /ActualText (x) >> BDC 10 10 20 20 re f EMC",
           "/P /MC0 BDC 10 10 20 20 re f EMC /Note MP /Note << /A 1 >> DP",
           "/Artifact BMC 10 10 m 20 20 l S EMC",
           "q 1 0 0 1 20 30 cm /Fm1 Do Q",
           "/GS1 gs 10 10 20 20 re f",
           // Values set after the dictionary that sets them too.
           "/GS2 gs 1 w 0 J 0 j 10 10 m 20 20 l S BT /F2 9 Tf 5 5 Td <0041> Tj ET",
           "/GS2 gs 10 10 m 20 20 l S BT 5 5 Td (A) Tj ET",
       })
    expectRoundTrip(content);
}

TEST_F(ContentWriterTest, InlineImageSamplesAreWrittenAsTheFileHeldThem) {
  const std::string text =
      writtenFor("q 20 0 0 20 10 10 cm BI /W 2 /H 2 /BPC 8 /CS /G /D [1 0] ID \x10\x80\xf0\x20 EI Q");
  // The samples are written as read, the Decode array with them: inverted
  // once, by the reader of the written content.
  EXPECT_NE(text.find("/D [1 0]"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("ID \x10\x80\xf0\x20", 7)), std::string::npos) << text;
}

TEST_F(ContentWriterTest, InlineImageInANamedSpaceWritesItsName) {
  for (const char* space : {"/CS0", "/CG"}) {
    const std::string content =
        "q 20 0 0 20 10 10 cm BI /W 2 /H 1 /BPC 8 /CS " + std::string(space) + " ID \x01\x01 EI Q";
    const std::string text = writtenFor(content.c_str());
    EXPECT_NE(text.find(std::string("/CS ") + space), std::string::npos) << text;
  }
}

TEST_F(ContentWriterTest, SmallCasesWriteExactly) {
  const struct {
    const char* content;
    const char* expected;
  } rows[] = {
      {"0 0 10 10 re f", "0 g\n 0 0 10 10 re\nf"},
      {"q Q 0 0 10 10 re f", "0 g\n 0 0 10 10 re\nf"},
      {"/P BMC EMC 0 0 10 10 re f", "0 g\n 0 0 10 10 re\nf"},
      {"1 0 0 RG 0 0 m 10 0 l S", "0 g\n\n1 0 0 RG\n0 0 m 10 0 l\nS"},
      // The default miter limit is not written.
      {"10 M 0 0 m 10 0 l S 2.25 M 0 0 m 10 0 l S", "0 g\n\n0 0 m 10 0 l\nS\n2.25 M\n0 0 m 10 0 l\nS"},
      {"0.000001 0.5 m 12345.6789 0.25 l S", "0 g\n\n0 0.5 m 12345.679 0.25 l\nS"},
      // The page's q, the form's own save level, and the form drawn by name.
      {"q 1 0 0 1 20 30 cm /Fm1 Do Q", "0 g\n q q\nq\n1 0 0 1 20 30 cm\n/Fm1 Do\nQ Q Q"},
      // The form's content takes the colour and width in force where it is drawn.
      {"1 0 0 rg 2 w /Fm1 Do", "0 g\n q\nq\n1 0 0 rg\n2 w\n1 0 0 1 0 0 cm\n/Fm1 Do\nQ Q"},
      // A closed loop is what re reads as.
      {"10 10 m 60 10 l 60 50 l 10 50 l 10 10 l h S", "0 g\n 10 10 50 40 re\nS"},
      // Along y first: re would go round the other way.
      {"10 10 m 10 50 l 60 50 l 60 10 l 10 10 l f", "0 g\n\n10 10 m 10 50 l 60 50 l 60 10 l 10 10 l\nf"},
      // A path of one move draws nothing, but reads back as one.
      {"10 10 m S", "0 g\n\n10 10 m\nS"},
      // A move closed alone is a dot under round caps: the close stays.
      {"1 J 10 10 m h S", "0 g\n\n1 J\n10 10 m\nh\nS"},
      // Beyond 32 bits a whole number keeps its point, or it would read back wrapped.
      {"3000000000.0 10 m -3000000000.0 10 l S", "0 g\n\n3000000000. 10 m -3000000000. 10 l\nS"},
      // A stroke under a CTM that stretches keeps its pen's shape.
      {"q 2 0 0 1 0 0 cm 3 w 10 10 m 50 10 l S Q", "0 g\n q\nq\n3 w\n2 0 0 1 0 0 cm\n10 10 m 50 10 l\nS\nQ Q"},
      // A CTM that nearly flattens the page: points in its space solved exactly.
      {"q 1000.5 90 500 45 2.5 5 cm -5 10 m 0 0 l S Q",
       "0 g\n q\nq\n1000.5 90 500 45 2.5 5 cm\n-5 10 m 0 0 l\nS\nQ Q"},
      // A soft mask set under a cm is set there again; applied anew after
      // another cm, it is written again.
      {"1 0 0 1 100 0 cm /SM gs 0 0 5 5 re f",
       "0 g\n\n1 0 0 1 100 0 cm\n/SM gs \n1 0 0 1 -100 0 cm 100 0 5 5 re\nf"},
      {"/SM gs 0 0 5 5 re f 1 0 0 1 100 0 cm /SM gs 0 0 5 5 re f",
       "0 g\n\n/SM gs  0 0 5 5 re\nf\n1 0 0 1 100 0 cm\n/SM gs \n1 0 0 1 -100 0 cm 100 0 5 5 re\nf"},
      // An entry whose value has no PDF form is left out of a property list.
      {"/Span << /A BX /B 1 >> BDC 10 10 5 5 re f EMC",
       "0 g\n\n/Span\n<< /B 1 /PageNo 0 >>\n\nBDC 10 10 5 5 re\nf\nEMC"},
  };
  for (const auto& row : rows) EXPECT_EQ(writtenFor(row.content), row.expected) << row.content;
}

TEST_F(ContentWriterTest, TextOfOneLineIsOneTJWithTheGapsTheSpacingDoesNotGive) {
  const struct {
    const char* content;
    const char* expected;
  } rows[] = {
      // Two shows that continue each other: one string.
      {"BT /F1 10 Tf 10 20 Td (AB) Tj (CD) Tj ET", "\n[(ABCD)] TJ"},
      // A gap of 250 thousandths more than the spacing gives: -250.
      {"BT /F1 10 Tf 10 20 Td [(AB) -250 (CD)] TJ ET", "\n[(AB) -250 (CD)] TJ"},
      // Character and word spacing in the units of the written matrix (size 10).
      {"BT /F1 10 Tf 2 Tc 5 Tw 10 20 Td (A B) Tj ET", "\n0.2 Tc\n0.5 Tw\n10 0 0 10 10 20 Tm\n[(A B)] TJ"},
      // Text on another baseline, or placed by a move of its own, keeps its
      // own matrix: a reader with other glyph widths puts it where it was.
      {"BT /F1 10 Tf 10 20 Td (AB) Tj 0 0.5 Td (CD) Tj ET", "\n10 0 0 10 10 20.5 Tm\n[(CD)] TJ"},
      {"BT /F1 10 Tf 10 20 Td (AB) Tj 30 0 Td (CD) Tj ET", "\n10 0 0 10 40 20 Tm\n[(CD)] TJ"},
      // Words the reader parts at a wide TJ number stay placed by it.
      {"BT /F1 10 Tf 10 20 Td [(AB) -500 (CD)] TJ ET", "\n[(AB) -500 (CD)] TJ"},
      // (-500.123 read as a float lies within the places' noise of -500.12.)
      {"BT /F1 10 Tf 10 20 Td [(AB) -500.124 (CD)] TJ ET", "\n[(AB) -500.124 (CD)] TJ"},
      // A matrix that flattens text space onto a line: the spacing alone
      // places the glyphs.
      {"BT /F1 2 Tf 3 Tc 0 3 0 0 0 0 Tm (AB) Tj ET", "\n[(AB)] TJ"},
      {"BT /F1 2 Tf 3 Tc 0.02 0.4 10 200 0 0 Tm (AB) Tj ET", "\n[(AB)] TJ"},
      // A matrix that scales by much less than 1 keeps five significant
      // digits of its scale (the size and the horizontal scale in it).
      {"BT /F1 0.1 Tf 83.7 Tz 0.01 0 0 0.01 10 20 Tm (AB) Tj ET", "\n0.000837 0 0 0.001 10 20 Tm\n"},
      // Vertical text: the numbers move the pen down the page, measured
      // between the glyphs' vertical origins.
      {"BT /F3 10 Tf 100 90 Td [<0041> 120 <00420041>] TJ ET", "\n[<0041> 120 <00420041>] TJ"},
      // Codes keep the length their codespace range gives them.
      {"BT /F4 10 Tf 10 20 Td <61e38081f0a8a78062> Tj ET", "\n[<61e38081f0a8a78062>] TJ"},
  };
  for (const auto& row : rows) {
    const std::string text = writtenFor(row.content);
    EXPECT_NE(text.find(row.expected), std::string::npos) << row.content << "\n" << text;
  }
}

// A long line of tiny glyphs (a font of 0.1 under a matrix of 0.0987, the
// horizontal scale and spacings in it) read back from what was written:
// every glyph where it was, within what the written numbers round. Its
// matrix written to four places moved the glyphs along each string of
// the line by the scale's rounding, 0.02 point within a few hundred.
TEST_F(ContentWriterTest, ALongLineUnderASmallScaleReadsBackInPlace) {
  std::string line;
  for (int i = 0; i < 2000; ++i) line += "WMil., ABCxyz"[(i * 7 + i / 5) % 13];
  for (const std::string start : {"BT /F1 0.1 Tf 0.1234 Tc 0.377 Tw 0.0987 0 0 0.0987 10 40 Tm ",
                                  "BT /F1 0.37 Tf 131 Tz 0.1234 Tc 0.01 0 0 0.01 3.3 40 Tm "}) {
    SCOPED_TRACE(start);
    ASSERT_EQ(run(start + "(" + line + ") Tj ET"), 0) << trvGetErrorMsg();
    const std::string text = written();
    ASSERT_FALSE(text.empty()) << trvGetErrorMsg();
    const std::vector<FPCharEntry> before = glyphsThenReset();
    ASSERT_EQ(run(text), 0) << trvGetErrorMsg();
    const std::vector<FPCharEntry> after = glyphsThenReset();
    ASSERT_EQ(after.size(), before.size());
    float worst = 0;
    for (std::size_t i = 0; i < before.size(); ++i) worst = std::max(worst, std::fabs(after[i].x0 - before[i].x0));
    EXPECT_LT(worst, 0.002f) << text.substr(0, 200);
  }
}

// Spacings under a steep matrix (a text unit of 1200 points along the
// line): written to five places they moved each glyph by a hundredth of a
// point more than the one before; glyphs of no width kept it from hiding
// in their own places' rounding. Under a nearly flattening matrix (a
// determinant of 10 against terms of 2000), the gap between two glyphs
// measured through its inverse took their places' float rounding for a
// TJ number that moved the second glyph by four hundredths of a point.
TEST_F(ContentWriterTest, SpacingsUnderASteepMatrixReadBackInPlace) {
  const struct {
    const char* content;
    std::size_t entries;
  } cases[] = {{"0 100 1 0 0 3 cm BT /F1 12 Tf 5 2 (\\000\\000\\000e\\000)\" ET", 5},
               {"10 2000 1 201 0 4 cm BT /F1 1 Tf 2 Tc (ll) Tj ET", 3}};
  for (const auto& [content, entries] : cases) {
    SCOPED_TRACE(content);
    ASSERT_EQ(run(content), 0) << trvGetErrorMsg();
    const std::string text = written();
    ASSERT_FALSE(text.empty()) << trvGetErrorMsg();
    const std::vector<FPCharEntry> before = glyphsThenReset();
    ASSERT_EQ(run(text), 0) << trvGetErrorMsg();
    const std::vector<FPCharEntry> after = glyphsThenReset();
    ASSERT_EQ(after.size(), entries);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i].y0, before[i].y0, 0.002f) << i << "\n" << text;
  }
}

// Text whose matrix takes every glyph to one point draws nothing: where no
// page reaches it is not written (its numbers would only be copied, and no
// reader finds its text there); on the page, other readers read its text,
// and it is written; text that clips is written wherever it is.
TEST_F(ContentWriterTest, TextDrawnAtAPointNoPageReachesIsLeftOut) {
  const std::string huge = "100000000000000000000000000000000000000.0";
  const struct {
    std::string show;
    bool written;
  } rows[] = {
      {"0 0 0 0 " + huge + " -" + huge + " Tm (AB) Tj", false},
      {"0 0 0 0 20000000 5 Tm (AB) Tj", false},
      {"0 0 0 0 5 5 Tm (AB) Tj", true},
      {"/F1 0 Tf 10 20 Td (AB) Tj", true},
      {"7 Tr 0 0 0 0 " + huge + " 5 Tm (AB) Tj", true},
  };
  for (const auto& row : rows) {
    const std::string content = "BT /F1 10 Tf " + row.show + " ET 0 0 10 10 re f";
    const std::string text = writtenFor(content.c_str());
    EXPECT_EQ(text.find("TJ") != std::string::npos, row.written) << content << "\n" << text;
    if (!row.written) {
      EXPECT_EQ(text.find("0000000"), std::string::npos) << content << "\n" << text;
    }
    EXPECT_NE(text.find("0 0 10 10 re"), std::string::npos) << content << "\n" << text;
  }
}

TEST_F(ContentWriterTest, ALockedImageIsWrappedInTheLockTag) {
  ASSERT_EQ(run("q 20 0 0 10 30 40 cm /Im1 Do Q"), 0);
  for (VisObj* node : nodes())
    if (node->kind == kVisImage) node->locked = 1;
  const std::string text = written();
  EXPECT_NE(text.find("\nq\n/TarvelLock BMC\n\n20 0 0 10 30 40 cm\n/Im1 Do\nEMC\n\nQ"), std::string::npos) << text;
}

TEST_F(ContentWriterTest, FourLinesRoundARectangleBecomeReOnlyWhereClosingChangesNothing) {
  struct Case {
    const char* content;
    bool re;
  };
  const Case cases[] = {
      {"10 10 m 50 10 l 50 40 l 10 40 l 10 10 l S", false},  // open: no join at the first corner
      {"10 10 m 50 10 l 50 40 l 10 40 l 10 10 l B", false},
      {"10 10 m 50 10 l 50 40 l 10 40 l 10 10 l f", true},
      {"10 10 m 50 10 l 50 40 l 10 40 l 10 10 l W n", true},
      {"10 10 40 30 re S", true},  // a rectangle read as one stays one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    fpPageReset(page);
    ASSERT_EQ(run(c.content), 0) << trvGetErrorMsg();
    const std::string text = written();
    EXPECT_EQ(text.find(" re") != std::string::npos, c.re) << text;
    EXPECT_EQ(text.find("\nh"), std::string::npos) << text;
  }
}

TEST_F(ContentWriterTest, ALineOfManyPiecesIsJoinedInLinearMemory) {
  // Each Tj a node of its own that continues the one before: the writer
  // joins them into one line.
  expectLinearGrowth(
      500,
      [&](int n) {
        std::string content = "BT /F1 10 Tf 10 20 Td";
        for (int i = 0; i < n; ++i) content += " (ab) Tj";
        fpPageReset(page);
        ASSERT_EQ(run(content + " ET"), 0) << trvGetErrorMsg();
        const std::string text = written();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n') < 20, true) << text.substr(0, 400);
      },
      1 << 20);
}

TEST_F(ContentWriterTest, EverySegmentKindOfTheListIsWritten) {
  // Circles and two-point curves come from glyph outlines and the editor,
  // never from content: they are written as cubic curves.
  const float circle[3] = {50, 50, 10};
  const float start[2] = {0, 0};
  const float quadratic[4] = {10, 20, 20, 0};
  ASSERT_EQ(fpPathOp(kPathCircle, 3, page, circle), 0);
  ASSERT_EQ(fpPathOp(kPathMoveTo, 2, page, start), 0);
  ASSERT_EQ(fpPathOp(kPathTwoPoint, 4, page, quadratic), 0);
  ASSERT_EQ(run("f"), 0) << trvGetErrorMsg();
  ASSERT_EQ(paths().size(), 1u);
  const FPRect box = nodes()[0]->bbox;
  const std::string text = written();
  EXPECT_EQ(text.find(" re"), std::string::npos) << text;
  fpPageReset(page);
  ASSERT_EQ(run(text), 0) << text;
  ASSERT_EQ(paths().size(), 1u);
  const FPRect again = nodes()[0]->bbox;
  EXPECT_NEAR(again.left, box.left, 0.01);
  EXPECT_NEAR(again.right, box.right, 0.01);
  EXPECT_NEAR(again.top, box.top, 0.01);
  EXPECT_NEAR(again.bottom, box.bottom, 0.01);
  // The quadratic curve from (0,0) through (10,20) to (20,0) peaks at 10.
  EXPECT_NEAR(again.bottom < again.top ? again.bottom : again.top, 0, 0.01);
}

// Whole pages: /Contents replaced by a compressed stream of its real
// length, or kept where the list cannot stand for the content.
class PageContentWriteTest : public OpenTest {
 protected:
  void openDocument(const PdfBuilder& builder) {
    doc_ = open(builder.build());
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
    page_ = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(page_, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(fpPageParse(page_), 0) << trvGetErrorMsg();
  }
  void TearDown() override {
    if (page_) fpPageRelease(page_);
    doc_.reset();
    OpenTest::TearDown();
  }

  FPObj* contents() { return fpDictFindStored(page_->dict, "Contents"); }

  // Whether a save writes the object: its cross-reference entry is in use.
  bool kept(FPObjKey key) {
    for (int32_t i = 0; i < fpXrefGetCount(doc_.get()); ++i)
      if (fpXrefGetEntryKey(doc_.get(), i) == key) return true;
    return false;
  }

  std::string contentText() { return pageContentText(page_); }


  OpenDocPtr doc_;
  FPPage* page_ = nullptr;
};

TEST_F(PageContentWriteTest, ContentsBecomesACompressedStreamOfItsRealLength) {
  openDocument(writerDocument("1 0 0 rg 10 10 50 40 re f"));
  const FPObjKey old = contents()->v.key;
  ASSERT_EQ(fpPageWriteContent(page_), 0) << trvGetErrorMsg();
  ASSERT_EQ(contents()->type, kObjRef);
  EXPECT_NE(contents()->v.key, old);
  EXPECT_FALSE(kept(old));  // the old stream is gone
  FPObj* stream = fpDictFind(page_->dict, "Contents");
  ASSERT_NE(stream, nullptr);
  FPDict* dict = stream->v.stream->dict;
  EXPECT_STREQ(fpDictFind(dict, "Filter")->v.name->text, "FlateDecode");
  EXPECT_EQ(fpDictFind(dict, "Length")->v.integer, stream->v.stream->length);
  EXPECT_EQ(contentText(), "0 g\n\n1 0 0 rg 10 10 50 40 re\nf");
  EXPECT_GT(fpPageIsModified(page_), 0);
}

TEST_F(PageContentWriteTest, AStreamSharedWithAnotherPageStays) {
  openDocument(writerDocument("10 10 50 40 re f", "5 0 R"));
  const FPObjKey shared = contents()->v.key;
  ASSERT_EQ(fpPageWriteContent(page_), 0) << trvGetErrorMsg();
  EXPECT_NE(contents()->v.key, shared);
  EXPECT_TRUE(kept(shared));
}

TEST_F(PageContentWriteTest, AnIncompletePageKeepsItsContent) {
  openDocument(writerDocument("10 10 50 40 re f"));
  page_->incomplete = 1;
  const FPObjKey old = contents()->v.key;
  EXPECT_EQ(fpPageWriteContent(page_), 0);
  EXPECT_EQ(contents()->v.key, old);
  EXPECT_TRUE(kept(old));
}

TEST_F(PageContentWriteTest, TextWhoseFontHasNoNameFailsTheWriteAndKeepsTheContent) {
  openDocument(writerDocument("BT /F1 12 Tf 10 20 Td (Hi) Tj ET"));
  FPFont nameless = {};
  for (VisObj* node = page_->listHead.next; node; node = node->next)
    if (node->kind == kVisText) fpVisText(node)->font = &nameless;
  const FPObjKey old = contents()->v.key;
  EXPECT_NE(fpPageWriteContent(page_), 0);
  EXPECT_STREQ(trvGetErrorMsg(), "No Name for Font Resource");
  EXPECT_EQ(contents()->v.key, old);
  EXPECT_TRUE(kept(old));
}

}  // namespace
}  // namespace folvo::test

