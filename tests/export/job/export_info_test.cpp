// The document's information in the exports: a title that looks like
// markup is text, written escaped as the format needs it, never dropped;
// a NUL inside a title does not end it; a title of hexadecimal digits
// between angle brackets is still read as their codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export_job_fixture.h"
#include "support/pdf_builder.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

class ExportInfoTest : public ExportJobTest {
 protected:
  // One page of words whose /Title and /Author are `info` (PDF string
  // syntax, parentheses included).
  std::filesystem::path infoPdf(const std::string& info) {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>")
        .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R >>")
        .stream(11, "<< >>", "BT /F1 12 Tf 72 700 Td (some words) Tj ET\n")
        .object(14, "<< /Title " + info + " /Author " + info + " >>")
        .trailer("/Root 1 0 R /Info 14 0 R");
    return builder.write(scratch_ / "info.pdf");
  }

  std::string exported(const std::filesystem::path& pdf, int type, const std::string& name) {
    ExportJob job = textJob(pdf, name);
    job.type = type;
    EXPECT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    return readWhole(scratch_ / name);
  }
};

TEST_F(ExportInfoTest, TitlesThatLookLikeMarkupAreKeptAndEscaped) {
  const struct {
    const char* info;  // as the PDF writes it
    const char* html;  // in HTML and the package
    const char* rtf;
  } cases[] = {
      {"(<b>x</b>)", "&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
      {"(<script>)", "&lt;script&gt;", "<script>"},
      {"(ab\\000cd)", "abcd", "abcd"},
      {"(<48656C6C6F>)", "Hello", "Hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    const auto pdf = infoPdf(c.info);
    const std::string html = exported(pdf, kExportHtml32, "info.html");
    EXPECT_NE(html.find(std::string("<TITLE>") + c.html + "</TITLE>"), std::string::npos) << html;
    EXPECT_NE(html.find(std::string("<META NAME=\"author\" CONTENT=\"") + c.html + "\">"), std::string::npos) << html;
    exported(pdf, kExportOeb, "info.htm");
    const std::string package = readWhole(scratch_ / "info.opf");
    EXPECT_NE(package.find(std::string("<dc:Title>Title: ") + c.html + "</dc:Title>"), std::string::npos) << package;
    if (programAvailable("xmllint")) {
      EXPECT_EQ(runCommand("xmllint --noout --nonet " + shellQuote((scratch_ / "info.opf").string()) + " 2>&1", 30).output, "");
    }
    const std::string rtf = exported(pdf, kExportRtf, "info.rtf");
    EXPECT_NE(rtf.find(std::string("{\\title ") + c.rtf + "}"), std::string::npos) << rtf.substr(0, 600);
    for (const char* name : {"info.html", "info.htm", "info.opf", "info.rtf"}) std::filesystem::remove(scratch_ / name);
  }
}

}  // namespace
}  // namespace folvo::test
