// Open eBook exports read back by independent readers: every document
// passes `tidy -xml` without an error; the package parses as XML
// (xmllint), its manifest lists every file the export wrote and nothing
// else, its spine reads the pages in order, and its guide leads to the
// table of contents and the first page exactly when the bookmarks were
// written; the documents' text (Python's html.parser) holds pdftotext's
// words in order by the measure of word_order.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_job_fixture.h"
#include "export/job/word_order.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// The values of `attribute` in the elements named `element`, in order.
std::vector<std::string> attributeValues(const std::string& xml, const std::string& element,
                                         const std::string& attribute) {
  // Plain text search, not an XML parse: it relies on attributes being written as name="value"
  // with double quotes, one space before each name.
  std::vector<std::string> values;
  // The trailing space keeps "item" from also matching "<itemref ", so manifest and spine entries
  // are read apart.
  const std::string open = "<" + element + " ";
  for (std::size_t at = 0; (at = xml.find(open, at)) != std::string::npos; ++at) {
    const std::size_t end = xml.find('>', at);
    const std::size_t name = xml.find(" " + attribute + "=\"", at);
    // The search for the attribute may run on into a later element; a hit past this element's '>'
    // means that this one lacks the attribute, and it adds no value.
    if (name == std::string::npos || name > end) continue;
    // Skips the leading space, the equals sign and the opening quote: for href that is 4 + 3 = 7
    // characters from the space to the first character of the value.
    const std::size_t value = name + attribute.size() + 3;
    values.push_back(xml.substr(value, xml.find('"', value) - value));
  }
  return values;
}

// The tools are run as separate programs, so a test asks here first and skips itself on a machine
// that lacks one of them.
bool oebToolsPresent() { return programAvailable("tidy") && programAvailable("xmllint") && programAvailable("pdftotext"); }

std::string htmlText(const std::filesystem::path& file) {
  const std::filesystem::path script = sourceDir() / "tests/support/html_check.py";
  return runCommand("python3 " + shellQuote(script.string()) + " text " + shellQuote(file.string()), 120).output;
}

// Holds the folder of the latest job in folder_. oebJob sets it and the checks below read it, so a
// test must make a job, run it and check it before it makes the next one.
class OebExportTest : public ExportJobTest {
 protected:
  // The job of `type` over `pdf` writing into its own folder.
  ExportJob oebJob(const std::filesystem::path& pdf, int type, bool perPage) {
    // The folder's name tells type and page mode but not the document, so two documents with the
    // same settings share it. It is emptied first, since files left by an earlier job would fail
    // the manifest comparison.
    folder_ = scratch_ / ("oeb-" + std::to_string(type) + (perPage ? "-pages" : "-one"));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ExportJob job = textJob(pdf, "book.htm");
    job.type = type;
    job.filePerPage = perPage;
    job.gatherLinks = 1;
    // job.folder is a fixed array; snprintf stays within it and ends the text with a null.
    std::snprintf(job.folder, sizeof job.folder, "%s", folder_.c_str());
    return job;
  }

  std::vector<std::string> folderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
      if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), folder_).string());
    // Directory iteration has no fixed order, so the names are sorted to compare with a sorted
    // manifest.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The package of the folder: parsed by xmllint, its manifest the folder's
  // files; its text.
  std::string checkPackage(const std::string& packageName) {
    const std::filesystem::path package = folder_ / packageName;
    // The option --nonet keeps xmllint from fetching anything over the network, and --noout leaves
    // only its messages in the output shown on failure.
    const CommandResult lint = runCommand("xmllint --noout --nonet " + shellQuote(package.string()), 60);
    EXPECT_EQ(lint.status, 0) << lint.output;
    const std::string xml = readFile(package);
    std::vector<std::string> listed = attributeValues(xml, "item", "href");
    // The manifest does not list the package itself, yet the folder holds it, so its name is added
    // before comparing.
    listed.push_back(packageName);
    std::sort(listed.begin(), listed.end());
    // Whole sorted lists are compared, not sets: a file listed twice fails just as an unlisted
    // file or a missing one does. The order of the manifest is not checked here.
    EXPECT_EQ(listed, folderFiles()) << xml;
    const std::vector<std::string> ids = attributeValues(xml, "item", "id");
    // A set drops repeated ids, so it is smaller than the list as soon as two items share one.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "ids repeat";
    // Each spine entry must name the id of a manifest item; a reader could not find its document
    // otherwise.
    for (const std::string& id : attributeValues(xml, "itemref", "idref"))
      EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    return xml;
  }

  void expectWellFormed(const std::string& name) {
    // The output is searched instead of testing the exit status, because tidy also exits with a
    // nonzero status for mere warnings.
    const CommandResult tidy = runCommand("tidy -q -e -xml " + shellQuote((folder_ / name).string()), 60);
    EXPECT_EQ(tidy.output.find("Error"), std::string::npos) << name << ":\n" << tidy.output;
  }

  std::filesystem::path folder_;
};

// Runs two documents through both export types, as one file and as a file per page, and checks
// package, spine, guide, markup and words each time.
TEST_F(OebExportTest, BenchPagesMakeAValidPublication) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!oebToolsPresent()) GTEST_SKIP() << "tidy, xmllint or pdftotext missing";
  constexpr int kPages = 4;
  for (const char* name : {"fancyhdr.pdf", "hyperref.pdf"})
    for (int type : {kExportOeb, kExportOebCss})
      for (bool perPage : {false, true}) {
        SCOPED_TRACE(std::string(name) + " type " + std::to_string(type) + (perPage ? " per page" : " one file"));
        ExportJob job = oebJob(bench / name, type, perPage);
        // Pages count from zero in the job, so the last of four is 3, while pdftotext below is
        // given 1 to 4.
        job.lastPage = kPages - 1;
        job.bookmarksOn = 1;
        job.picturesOn = 1;
        job.pictureKind = kPictureKindPng;
        job.resolutionMode = kResolutionByIndex;
        ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
        // The package and the files of single pages take the PDF's name, as in fancyhdr.opf and
        // fancyhdr01.htm; only the single document is called book.htm.
        const std::string stem = std::filesystem::path(name).stem().string();
        const std::string xml = checkPackage(stem + ".opf");
        const std::vector<std::string> spine = attributeValues(xml, "itemref", "idref");
        std::vector<std::string> expected;
        // With a file per page the spine starts at the table of contents and then reads page1 to
        // page4; a single file is one entry.
        if (perPage) {
          expected.push_back("toc");
          for (int page = 1; page <= kPages; ++page) expected.push_back("page" + std::to_string(page));
        } else {
          expected.push_back("fulldoc");
        }
        EXPECT_EQ(spine, expected);
        const std::vector<std::string> guide = attributeValues(xml, "reference", "href");
        // The same two targets in both modes: separate files when there is one per page, anchors
        // inside book.htm otherwise.
        const std::vector<std::string> guided =
            perPage ? std::vector<std::string>{stem + "-BkMrk.htm", stem + "01.htm"}
                    : std::vector<std::string>{"book.htm#toc", "book.htm#page01"};
        EXPECT_EQ(guide, guided);
        for (const std::string& file : folderFiles())
          if (std::filesystem::path(file).extension() == ".htm") expectWellFormed(file);
        // The final "-" makes pdftotext write to standard output, where the command's result picks
        // the text up.
        const Words theirs =
            wordsOf(runCommand("pdftotext -q -f 1 -l " + std::to_string(kPages) + " " + shellQuote((bench / name).string()) + " -", 60).output);
        std::string ours;
        if (perPage) {
          for (int page = 1; page <= kPages; ++page) {
            char file[64];
            // Two digits at least, so page 1 of hyperref.pdf is read from hyperref01.htm. The
            // pages are joined in ascending order because the measure below depends on word order.
            std::snprintf(file, sizeof file, "%s%02d.htm", stem.c_str(), page);
            ours += htmlText(folder_ / file);
          }
        } else {
          // The single file opens with the bookmarks list.
          const std::string text = htmlText(folder_ / "book.htm");
          // Drops whatever precedes the word "Bookmarks". If the word is missing, find gives npos
          // and min turns it into the text's length, so substr returns an empty text instead of
          // throwing.
          ours = text.substr(std::min(text.size(), text.find("Bookmarks")));
        }
        EXPECT_GE(shareInOrder(wordsOf(ours), theirs), kWordShareInOrder);
      }
}

// A range of pages 3 to 5 lists those pages' files; pictures of a kind the
// documents cannot show are listed but not shown; without bookmarks there
// is no guide.
TEST_F(OebExportTest, RangesPicturesAndGuide) {
  const std::filesystem::path corpus = corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("xmllint")) GTEST_SKIP() << "xmllint missing";
  const auto pdf = writePdf({{{"one", 72, 700}}, {{"two", 72, 700}}, {{"three", 72, 700}}, {{"four", 72, 700}},
                             {{"five", 72, 700}}, {{"six", 72, 700}}});
  ExportJob range = oebJob(pdf, kExportOeb, true);
  // Zero-based again: 2 to 4 are the pages 3 to 5.
  range.firstPage = 2;
  range.lastPage = 4;
  ASSERT_EQ(runJob(&range), 0) << trvGetErrorMsg();
  std::string xml = checkPackage("in.opf");
  // Ids and file names keep the page's number in the document, so the range starts at page3 and
  // in03.htm, not at 1. No table of contents is listed either.
  EXPECT_EQ(attributeValues(xml, "item", "id"), (std::vector<std::string>{"page3", "page4", "page5"}));
  EXPECT_EQ(attributeValues(xml, "item", "href"), (std::vector<std::string>{"in03.htm", "in04.htm", "in05.htm"}));
  EXPECT_EQ(xml.find("<guide>"), std::string::npos);

  ExportJob bmp = oebJob(corpus / "normalized/pdfjs/issue14415.pdf", kExportOebCss, false);
  bmp.picturesOn = 1;
  bmp.pictureKind = kPictureKindBmp;
  bmp.resolutionMode = kResolutionByIndex;
  ASSERT_EQ(runJob(&bmp), 0) << trvGetErrorMsg();
  xml = checkPackage("issue14415.opf");
  // This list is in manifest order: style sheet, document, picture. checkPackage has already
  // matched it to the folder, so the BMP file was really written although no img element shows it.
  EXPECT_EQ(attributeValues(xml, "item", "media-type"),
            (std::vector<std::string>{"text/x-oeb1-css", "text/x-oeb1-document", "image/bmp"}));
  EXPECT_EQ(readFile(folder_ / "book.htm").find("<img"), std::string::npos);
  EXPECT_EQ(xml.find("<guide>"), std::string::npos);
}

// Markup characters of the document's title and text stay text.
TEST_F(OebExportTest, MarkupCharactersAreEscaped) {
  if (!programAvailable("xmllint") || !programAvailable("tidy")) GTEST_SKIP() << "xmllint or tidy missing";
  PdfBuilder builder;
  // The title and the page's text carry the characters that markup reserves, and \xe9 is the é of
  // WinAnsiEncoding, which must come back as the two UTF-8 bytes c3 a9.
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
      .object(4, "<< /Title (Fish & <Chips> \"quoted\") /Author (A & B) >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R >>")
      .stream(11, "<< >>", "BT /F1 10 Tf 72 700 Td (Tom & Jerry <b> \"caf\xe9\") Tj ET\n")
      .trailer("/Root 1 0 R /Info 4 0 R");
  const auto pdf = builder.write(scratch_ / "marks.pdf");
  for (int type : {kExportOeb, kExportOebCss}) {
    ExportJob job = oebJob(pdf, type, false);
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string xml = checkPackage("marks.opf");
    // The package is compared as raw text, so the escapes themselves are visible. The search ends
    // before the quotation marks and leaves open how those are written.
    EXPECT_NE(xml.find("<dc:Title>Title: Fish &amp; &lt;Chips&gt;"), std::string::npos) << xml;
    expectWellFormed("book.htm");
    const std::string text = htmlText(folder_ / "book.htm");
    // The HTML parser has decoded the entities by now, so the plain characters are expected; text
    // escaped twice would still show an entity here.
    EXPECT_NE(text.find("Tom & Jerry <b> \"caf\xc3\xa9\""), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace folvo::test
