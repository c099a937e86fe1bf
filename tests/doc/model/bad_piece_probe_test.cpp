// Commands go on past one piece of a file they cannot read, as other
// readers do, and say on standard error what they passed over: a content
// stream of an unknown filter, a page read only in part, a trailer /Info
// that is lost or no dictionary, an object that does not read, an outline
// nested too deeply.
#include <gtest/gtest.h>

#include <string>

#include "open_test_support.h"
#include "probe_run.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

const char kHelvetica[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// Catalog 1 (with `catalogEntries`), tree 2, one page 3 whose /Contents is
// `contents`, Helvetica as /F1 (object 4); the caller adds the rest.
PdfBuilder pageWithContents(const std::string& contents, const std::string& catalogEntries = "") {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /F1 4 0 R >> >>"
                 " /Contents " + contents + " >>")
      .object(4, kHelvetica)
      .trailer("/Root 1 0 R");
  return pdf;
}

std::string shown(const std::string& text, int y) {
  return "BT /F1 12 Tf 10 " + std::to_string(y) + " Td (" + text + ") Tj ET";
}

class BadPieceProbeTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  }

  struct Run {
    int status;
    std::string out, err;
  };

  // fvprobe `command` over in.pdf (written from `pdf`) and `more`.
  Run probe(const PdfBuilder& pdf, const std::string& command, const std::string& more = "") {
    const std::filesystem::path in = pdf.write(dir_ / "in.pdf"), err = dir_ / "err.txt";
    const std::string line = shellQuote(probeProgram().string()) + " " + command + " " + shellQuote(in.string()) +
                             more + " 2>" + shellQuote(err.string());
    const CommandResult result = runCommand("sh -c " + shellQuote(line), 60, false);
    return {result.status, result.output, readFile(err)};
  }

  std::string out(const std::string& name) const { return " " + shellQuote((dir_ / name).string()); }
  std::string text(const std::string& name) const { return readFile(dir_ / name); }
};

// A content stream that cannot be decoded (an unknown filter, or a filter
// that refuses its data) is passed over: the page's other streams are read,
// the page is partial, and the export says so.
TEST_F(BadPieceProbeTest, AContentStreamThatCannotBeDecodedIsPassedOver) {
  struct Row {
    const char* name;
    std::string dict, data;
  } rows[] = {
      {"unknown filter", "<< /Filter /Bogus >>", "xxxx"},
      {"absurd predictor", "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 2147483647 >> >>", "x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PdfBuilder pdf = pageWithContents("[5 0 R 6 0 R 7 0 R]");
    pdf.stream(5, row.dict, row.data).stream(6, "<< >>", shown("Hello", 20)).stream(7, "<< >>", shown("World", 50));
    const Run run = probe(pdf, "export", out("out.txt") + " --overwrite");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(text("out.txt").find("World"), std::string::npos) << text("out.txt");
    EXPECT_NE(text("out.txt").find("Hello"), std::string::npos) << text("out.txt");
    EXPECT_NE(run.err.find("fvprobe: repaired: Page 1: /Contents holds a stream that cannot be read"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("fvprobe: repaired: Page 1 was read only in part"), std::string::npos) << run.err;
  }
}

// A page whose content is read only in part (a stray endstream inside it)
// exports what was read and says the page is partial.
TEST_F(BadPieceProbeTest, APartialPageSaysSo) {
  PdfBuilder pdf = pageWithContents("5 0 R");
  pdf.stream(5, "<< >>", shown("Hello", 20) + " endstream " + shown("World", 50));
  const Run run = probe(pdf, "export", out("out.txt"));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(text("out.txt").find("Hello"), std::string::npos) << text("out.txt");
  EXPECT_NE(run.err.find("fvprobe: repaired: Page 1 was read only in part"), std::string::npos) << run.err;
}

// A trailer /Info that names no object, or names what is no dictionary:
// a save (and so a replace) writes a new one, the save saying so for the
// second, and the saved file reads.
TEST_F(BadPieceProbeTest, ALostOrWrongInfoIsWrittenAnew) {
  struct Row {
    const char* name;
    const char* info;  // object 6, or none
    const char* said;
  } rows[] = {
      {"lost", nullptr, ""},
      {"an array", "[1 2 3]", "fvprobe: repaired: The trailer's /Info [6 0] is no dictionary: a new one is written"},
      {"null", "null", "fvprobe: repaired: The trailer's /Info [6 0] is no dictionary"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PdfBuilder pdf = pageWithContents("5 0 R");
    pdf.stream(5, "<< >>", shown("Hello", 20)).trailer("/Root 1 0 R /Info 6 0 R");
    if (row.info) pdf.object(6, row.info);
    for (const char* command : {"save", "replace"}) {
      SCOPED_TRACE(command);
      const Run run = probe(pdf, command, out("out.pdf") + (std::string(command) == "replace" ? " Hello Bye" : ""));
      ASSERT_EQ(run.status, 0) << run.out << run.err;
      if (std::string(command) == "save") EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
      const CommandResult info = runProbe("info" + out("out.pdf"));
      EXPECT_EQ(info.status, 0);
      EXPECT_NE(info.output.find("pages: 1"), std::string::npos) << info.output;
    }
  }
}

// An object that does not read (an unterminated string) is passed over by
// the object listing and saved as null, each saying so; the rest is whole.
TEST_F(BadPieceProbeTest, AnObjectThatDoesNotReadIsPassedOver) {
  PdfBuilder pdf = pageWithContents("5 0 R", "/Extra 6 0 R");
  pdf.stream(5, "<< >>", shown("Hello", 20)).object(6, "<< /Foo (unterminated >>");
  const Run listed = probe(pdf, "objects");
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "1 0 dictionary\n2 0 dictionary\n3 0 dictionary\n4 0 dictionary\n5 0 stream 35\n");
  EXPECT_NE(listed.err.find("fvprobe: repaired: Object 6 0 cannot be read: passed over"), std::string::npos)
      << listed.err;
  const Run saved = probe(pdf, "save", out("out.pdf"));
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_NE(saved.err.find("fvprobe: repaired: Object 6 0 cannot be read: saved as null"), std::string::npos)
      << saved.err;
  EXPECT_EQ(runProbe("objects" + out("out.pdf")).status, 0);
  if (programAvailable("qpdf")) EXPECT_EQ(runCommand("qpdf --check" + out("out.pdf")).status, 0);
}

// An outline nested past what is listed fails with its message after the
// items it lists.
TEST_F(BadPieceProbeTest, AnOutlineNestedTooDeeplySaysSo) {
  constexpr int kLevels = 1100;
  PdfBuilder pdf = pageWithContents("5 0 R", "/Outlines 6 0 R");
  pdf.stream(5, "<< >>", shown("Hello", 20)).object(6, "<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>");
  for (int level = 0; level < kLevels; ++level) {
    const int number = 7 + level;
    const std::string kid = level + 1 < kLevels ? "/First " + std::to_string(number + 1) + " 0 R /Last " +
                                                      std::to_string(number + 1) + " 0 R /Count 1"
                                                : "";
    pdf.object(number, "<< /Title (L) /Parent " + std::to_string(level ? number - 1 : 6) + " 0 R " + kid + " >>");
  }
  const Run run = probe(pdf, "outline");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Bookmarks nested too deeply"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace folvo::test
