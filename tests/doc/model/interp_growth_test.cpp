// Growth of what reading costs: shapes of input that made the interpreter
// work or allocate far beyond their size, each generated at a size n and at
// 4n. The work the interpreter counts and the memory the allocator held at
// its peak may grow at most linearly from one to the other.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

struct Cost {
  int64_t work = 0;
  std::size_t peak = 0;  // chain blocks held at the peak, above what there was before
  std::size_t heap = 0;  // heap handed out meanwhile
};

// A one-page document whose page has `content` and `resources`; `extra`
// adds objects from number 10 on.
PdfBuilder onePageDocument(const std::string& content, const std::string& resources = "<< >>") {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources +
                     " /Contents 4 0 R >>")
      .stream(4, "<< >>", content)
      .trailer("/Root 1 0 R");
  return pdf;
}

std::string repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A Type 1 font whose program is `program` (clear text), drawn once.
PdfBuilder type1Page(const std::string& program) {
  return onePageDocument("BT /F1 12 Tf 10 10 Td (A) Tj ET", "<< /Font << /F1 10 0 R >> >>")
      .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Grow /FontDescriptor 11 0 R >>")
      .object(11, "<< /Type /FontDescriptor /FontName /Grow /Flags 32 /FontBBox [0 0 1000 1000] /FontFile 12 0 R >>")
      .stream(12, "<< /Length1 " + std::to_string(program.size()) + " /Length2 0 /Length3 0 >>", program);
}

// A ToUnicode CMap of `blocks` for the page's font.
PdfBuilder cmapPage(const std::string& blocks) {
  return onePageDocument("BT /F1 12 Tf 10 10 Td (A) Tj ET", "<< /Font << /F1 10 0 R >> >>")
      .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 11 0 R >>")
      .stream(11, "<< >>", "begincmap 1 begincodespacerange <00> <FF> endcodespacerange\n" + blocks + "\nendcmap");
}

// Forms that each draw the next one twice, `depth` deep.
PdfBuilder doublingForms(int depth) {
  PdfBuilder pdf = onePageDocument("/F0 Do", "<< /XObject << /F0 20 0 R >> >>");
  for (int i = 0; i < depth; ++i) {
    std::string next = "/F" + std::to_string(i + 1);
    bool last = i + 1 == depth;
    std::string resources = last ? "" : "/Resources << /XObject << " + next + " " + std::to_string(21 + i) + " 0 R >> >>";
    pdf.stream(20 + i, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] " + resources + " >>",
               last ? "" : next + " Do " + next + " Do");
  }
  return pdf;
}

// `draws` draws of one form that is mostly white space and comments.
PdfBuilder formOfSpaceDrawn(int draws) {
  std::string body = repeated("% a comment that costs its length to read\n" + std::string(200, ' ') + "\n", 400);
  return onePageDocument(repeated("/F Do ", draws), "<< /XObject << /F 10 0 R >> >>")
      .stream(10, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>", body + "0 0 1 1 re f");
}

struct Shape {
  const char* name;
  std::function<PdfBuilder(int)> build;
  int n;
};

const Shape kShapes[] = {
    {"TrailerRunningRollLoops",
     [](int n) {
       return onePageDocument("0 0 1 1 re f")
           .trailer("/Root 1 0 R >> " + repeated("mark 1 1 60000 { } for 0 1 9000000 { pop 60000 1 roll } for cleartomark ", n) + "<<");
     },
     4},
    {"ObjectRunningRollLoops",
     [](int n) {
       return onePageDocument("0 0 1 1 re f", "10 0 R")
           .object(10, "<< >> " + repeated("mark 1 1 60000 { } for 0 1 9000000 { pop 60000 1 roll } for ", n));
     },
     4},
    {"Type1ProgramRollLoops",
     [](int n) {
       return type1Page(repeated("mark 1 1 60000 { } for 0 1 9000000 { pop 60000 1 roll } for cleartomark\n", n));
     },
     4},
    {"Type1ProgramLargeArraysOutsideLoops", [](int n) { return type1Page(repeated("65535 array pop\n", n)); }, 100},
    {"ContentRunningRollLoops",
     [](int n) { return onePageDocument(repeated("1 1 60000 { } for 0 1 9000000 { pop 60000 1 roll } for ", n)); }, 4},
    {"CMapDefiningBlockStrings",
     [](int n) {
       return cmapPage(repeated("1 beginbfchar /K <" + std::string(2000, 'A') + "> def <41> <0041> endbfchar K pop\n", n));
     },
     50},
    {"FormsDrawingTheNextTwice", doublingForms, 40},
    {"FormOfWhiteSpaceDrawnOften", formOfSpaceDrawn, 50},
};

class InterpGrowthTest : public folvo::test::OpenTest, public testing::WithParamInterface<Shape> {
 protected:
  // Opens the shape's file of size `n`, reads its page and saves nothing.
  Cost costOf(int n) {
    std::string bytes = GetParam().build(n).build();
    trvChainResetPeak();
    const std::size_t blocks = trvChainBlockBytes();
    const std::size_t heap = trvHeapBytesRequested();
    Cost cost;
    {
      folvo::OpenDocPtr doc = open(bytes, "grow-" + std::to_string(n) + ".pdf");
      EXPECT_NE(doc, nullptr) << trvGetErrorMsg();
      if (!doc) return cost;
      if (FPPage* page = fpDocGetPage(doc.get(), 0)) {
        fpPageParse(page);
        fpPageRelease(page);
      }
      cost.work = doc->workDone;
    }
    cost.peak = trvChainBlockPeak() - blocks;
    cost.heap = trvHeapBytesRequested() - heap;
    return cost;
  }
};

// Four times the input may cost four times as much, and a little more for
// what a document costs whatever its size.
TEST_P(InterpGrowthTest, CostGrowsAtMostLinearly) {
  const int n = GetParam().n;
  const Cost small = costOf(n);
  const Cost large = costOf(4 * n);
  constexpr int64_t kWorkSlack = 20000;
  constexpr std::size_t kMemorySlack = std::size_t{1} << 20;
  EXPECT_LE(large.work, 4 * small.work + small.work / 4 + kWorkSlack) << small.work;
  EXPECT_LE(large.peak, 4 * small.peak + small.peak / 4 + kMemorySlack) << small.peak;
  EXPECT_LE(large.heap, 4 * small.heap + small.heap / 4 + kMemorySlack) << small.heap;
}

INSTANTIATE_TEST_SUITE_P(Shapes, InterpGrowthTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
