// fvprobe glyphs on a Type 0 font whose CFF program is not CID-keyed and
// whose CMap is no Identity one: every glyph of the program is listed by its
// index with its own name and drawn as itself, whatever code the CMap gives
// it.
#include <gtest/gtest.h>

#include <string>

#include "fonts/cff_builder.h"
#include "open_test_support.h"
#include "probe_run.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

using GlyphsProbeTest = OpenTest;

TEST_F(GlyphsProbeTest, CFFGlyphsOfAType0FontAreListedByIndex) {
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  CFFFont program;
  // Glyphs 1 and 2 are A (string 34) and B (35); the CMap gives the codes
  // A to C the CIDs 1 to 3.
  program.charset = std::string("\x00\x00\x22\x00\x23", 5);
  program.glyphs = {type2("endchar"), type2("500 0 0 rmoveto 100 0 rlineto 0 100 rlineto endchar"),
                    type2("300 0 0 rmoveto 50 0 rlineto 0 200 rlineto endchar")};
  const std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Test-H def "
      "1 begincodespacerange <00> <FF> endcodespacerange 1 begincidrange <41> <43> 1 endcidrange "
      "endcmap CMapName currentdict /CMap defineresource pop end end";
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /F1 20 0 R >> >> >>")
      .object(20, "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding 21 0 R /DescendantFonts [22 0 R] >>")
      .stream(21, "<< /Type /CMap /CMapName /Test-H /CIDSystemInfo << /Registry (Adobe) /Ordering (Test) "
                  "/Supplement 0 >> >>",
              cmap)
      .object(22, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Test /CIDSystemInfo << /Registry (Adobe) "
                  "/Ordering (Test) /Supplement 0 >> /FontDescriptor 23 0 R >>")
      .object(23, "<< /Type /FontDescriptor /FontName /Test /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
                  "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile3 24 0 R >>")
      .stream(24, "<< /Subtype /CIDFontType0C >>", program.build())
      .trailer("/Root 1 0 R");
  const std::filesystem::path file = pdf.write(dir_ / "type0.pdf");
  const CommandResult listed = runProbe("glyphs " + shellQuote(file.string()) + " 20");
  ASSERT_EQ(listed.status, 0) << listed.output;
  EXPECT_EQ(listed.output,
            "0 .notdef adv=0 bbox=[0 0 0 0]\n"
            "1 A adv=500 bbox=[0 0 100 100]\n"
            "2 B adv=300 bbox=[0 0 50 200]\n");
}

}  // namespace
}  // namespace folvo::test
