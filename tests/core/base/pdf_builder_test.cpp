/*
 * Builds a small one-page PDF, then a copy with an update added, and has qpdf check both.
 */
#include "support/pdf_builder.h"

#include <gtest/gtest.h>

#include "support/pdf_oracle.h"

#include <cstdlib>
#include <fstream>

#include "support/test_paths.h"

using folvo::test::PdfBuilder;

namespace {

// qpdf, when installed, is the judge of whether the builder writes valid files.
bool qpdfAccepts(const std::filesystem::path& file) {
  // The quotes keep a path with spaces in one piece, and the output is discarded because only the
  // exit status counts.
  std::string command = "qpdf --check '" + file.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

TEST(PdfBuilder, WritesFilesThatQpdfAccepts) {
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  auto dir = folvo::test::scratchDir("pdfbuilder");
  PdfBuilder plain;
  plain.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>")
      .stream(4, "<< >>", "BT /F1 12 Tf ET")
      .trailer("/Root 1 0 R");
  EXPECT_TRUE(qpdfAccepts(plain.write(dir / "plain.pdf")));

  // The update goes onto a copy and defines object 3 again with a larger page; the other objects
  // still come from the first part.
  PdfBuilder updated = plain;
  updated.update("/Root 1 0 R").object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
  EXPECT_TRUE(qpdfAccepts(updated.write(dir / "updated.pdf")));
  std::filesystem::remove_all(dir);
}
