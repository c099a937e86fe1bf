// RTF exports read back by independent readers: pandoc's reading of each
// page file holds pdftotext's words in order (word_order.h) on 90% of
// the text pages, in the flowing and the positioned form; every file's
// groups close; the embedded pictures decode (pngcheck, djpeg) at the size
// the picture's \picw and \pich state, and no picture file or marker is
// left behind; the control characters and characters outside ASCII come
// back as themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_job_fixture.h"
#include "export/job/word_order.h"
#include "support/corpus_manifest.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

constexpr double kRtfPageShare = 0.90;
constexpr std::size_t kRtfTextPageWords = 20;
constexpr int kRtfBenchPages = 4;

// What a reader sees of an RTF file: pandoc's reading, as HTML, in a
// browser's text (pandoc's plain text spells super- and subscripts out).
std::string rtfReadText(const std::filesystem::path& file) {
  const std::filesystem::path html = file.string() + ".html";
  runCommand("pandoc -f rtf -t html -o " + shellQuote(html.string()) + " " + shellQuote(file.string()), 120);
  const std::filesystem::path script = sourceDir() / "tests/support/html_check.py";
  const std::string text = runCommand("python3 " + shellQuote(script.string()) + " text " + shellQuote(html.string()), 120).output;
  std::filesystem::remove(html);
  return text;
}

// Every group opened is closed, none before it opens (escaped braces and
// a backslash's partner are text).
bool groupsBalance(const std::string& rtf) {
  long depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') ++i;
    else if (rtf[i] == '{') ++depth;
    else if (rtf[i] == '}' && --depth < 0) return false;
  }
  return depth == 0;
}

// One embedded picture: its kind, stated size and bytes.
struct Blip {
  std::string kind;
  int width;
  int height;
  std::string bytes;
};

// The number after `word` at `at` (advanced past it); -1 when it is not there.
int numberAfter(const std::string& rtf, const std::string& word, std::size_t* at) {
  if (rtf.compare(*at, word.size(), word) != 0) return -1;
  *at += word.size();
  const std::size_t digits = rtf.find_first_not_of("0123456789", *at);
  if (digits == *at || digits == std::string::npos) return -1;
  const int value = std::stoi(rtf.substr(*at, digits - *at));
  *at = digits;
  return value;
}

// The pictures as the styles write them: "\pict\<kind>blip\picwW\pichH
// \picwgoalX\pichgoalY " and the bytes in hexadecimal.
std::vector<Blip> blipsOf(const std::string& rtf) {
  std::vector<Blip> blips;
  for (std::size_t at = 0; (at = rtf.find("\\pict\\", at)) != std::string::npos;) {
    at += 6;
    const std::size_t kindEnd = rtf.find("blip", at);
    if (kindEnd == std::string::npos) break;
    Blip blip{rtf.substr(at, kindEnd - at), 0, 0, ""};
    at = kindEnd + 4;
    blip.width = numberAfter(rtf, "\\picw", &at);
    blip.height = numberAfter(rtf, "\\pich", &at);
    if (numberAfter(rtf, "\\picwgoal", &at) < 0 || numberAfter(rtf, "\\pichgoal", &at) < 0 || rtf[at] != ' ') {
      blip.width = -1;
    } else {
      const std::size_t end = rtf.find_first_not_of("0123456789abcdef", ++at);
      for (; at + 1 < end; at += 2) blip.bytes += static_cast<char>(std::stoi(rtf.substr(at, 2), nullptr, 16));
    }
    blips.push_back(blip);
  }
  return blips;
}

bool rtfToolsPresent() { return programAvailable("pandoc") && programAvailable("pdftotext"); }

class RtfExportTest : public ExportJobTest {
 protected:
  struct Tally {
    int pages = 0;
    int agreeing = 0;
    std::string report;
  };

  ExportJob rtfJob(const std::filesystem::path& pdf, const std::string& out = "out.rtf") {
    ExportJob job = textJob(pdf, out);
    job.type = kExportRtf;
    job.gatherLinks = 1;
    return job;
  }

  // Pages `first` to `last`, a file per page, into a folder of the form.
  std::vector<std::filesystem::path> exportPages(const std::filesystem::path& pdf, int layout, int first, int last,
                                                 Tally* tally, const std::string& what) {
    const std::filesystem::path folder = scratch_ / ("rtf-" + std::to_string(layout));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ExportJob job = rtfJob(pdf);
    job.layout = layout;
    job.filePerPage = 1;
    job.firstPage = first;
    job.lastPage = last;
    std::snprintf(job.folder, sizeof job.folder, "%s", folder.c_str());
    std::vector<std::filesystem::path> files;
    if (const int rc = runJob(&job)) {
      tally->report += "\n  " + what + ": export failed " + std::to_string(rc) + " " + trvGetErrorMsg();
      return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  void comparePages(const std::filesystem::path& pdf, const std::string& name, int layout, int first, int last,
                    Tally* tally) {
    const std::string what = name + (layout ? " (positioned)" : " (flowing)");
    const std::vector<std::filesystem::path> files = exportPages(pdf, layout, first, last, tally, what);
    if (files.empty()) return;
    if (files.size() != static_cast<std::size_t>(last - first + 1))
      tally->report += "\n  " + what + ": " + std::to_string(files.size()) + " files in the folder";
    for (std::size_t i = 0; i < files.size(); ++i) {
      const int index = first + static_cast<int>(i);
      if (files[i].extension() != ".rtf") tally->report += "\n  " + what + ": left behind " + files[i].filename().string();
      if (!groupsBalance(readWhole(files[i]))) tally->report += "\n  " + what + " " + files[i].filename().string() + ": groups unbalanced";
      if (readingOrderExempt(name, index + 1)) continue;
      const std::string p = std::to_string(index + 1);
      const Words theirs =
          wordsOf(runCommand("pdftotext -q -f " + p + " -l " + p + " " + shellQuote(pdf.string()) + " -", 30).output);
      if (theirs.size() < kRtfTextPageWords) continue;
      const double share = shareInOrder(wordsOf(rtfReadText(files[i])), theirs);
      ++tally->pages;
      if (share >= kWordShareInOrder) {
        ++tally->agreeing;
        continue;
      }
      char line[256];
      std::snprintf(line, sizeof line, "\n  %s page %d: %.3f of %zu words in order", what.c_str(), index + 1, share,
                    theirs.size());
      tally->report += line;
    }
  }

  static void expectClean(const Tally& tally) {
    std::printf("RTF export: %d of %d text pages agree with pdftotext%s\n", tally.agreeing, tally.pages,
                tally.report.c_str());
    EXPECT_GE(tally.agreeing, kRtfPageShare * tally.pages) << tally.report;
    for (const char* fault : {"export failed", "unbalanced", "left behind", " files in the folder"})
      EXPECT_EQ(tally.report.find(fault), std::string::npos) << tally.report;
  }
};

TEST_F(RtfExportTest, BenchPagesReadBackInBothForms) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!rtfToolsPresent()) GTEST_SKIP() << "pandoc or pdftotext missing";
  Tally tally;
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf", "babel.pdf", "source2e.pdf"})
    for (int layout : {0, 1}) comparePages(bench / name, name, layout, 0, kRtfBenchPages - 1, &tally);
  expectClean(tally);
  EXPECT_GT(tally.pages, 20);
}

TEST_F(RtfExportTest, CorpusSamplePagesReadBack) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!rtfToolsPresent()) GTEST_SKIP() << "pandoc or pdftotext missing";
  const std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  Tally tally;
  for (const CorpusFile& file : files) {
    const std::vector<int> pages = corpusTextPages(file.full(), 2);
    if (!pages.empty()) comparePages(file.full(), file.path, 0, pages.front(), pages.back(), &tally);
  }
  fpSetCMapDir(nullptr);
  expectClean(tally);
  EXPECT_GE(tally.pages, 2);
}

// Real pictures in both kinds RTF embeds: each decodes at its stated size;
// a kind RTF cannot embed goes out as PNG; the folder holds the RTF alone.
TEST_F(RtfExportTest, PicturesAreEmbeddedAndDecode) {
  const std::filesystem::path corpus = corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pngcheck") || !programAvailable("djpeg")) GTEST_SKIP() << "pngcheck or djpeg missing";
  // The markers found also where a code page's converter writes the text
  // (rows 37 Windows-1252 and 16 Cyrillic Windows; 33 is UTF-8, escaped).
  const struct {
    int kind;
    const char* blip;
    int encoding;
  } kinds[] = {{kPictureKindPng, "png", 33},  {kPictureKindJpeg, "jpeg", 33}, {kPictureKindTiff, "png", 33},
               {kPictureKindBmp, "png", 33},  {kPictureKindPng, "png", 37},   {kPictureKindJpeg, "jpeg", 16}};
  for (const char* name : {"normalized/pdfjs/issue14415.pdf", "normalized/pdfjs/issue1985.pdf"})
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(name) + " kind " + std::to_string(kind.kind) + " row " + std::to_string(kind.encoding));
      ExportJob job = rtfJob(corpus / name);
      job.picturesOn = 1;
      job.pictureKind = kind.kind;
      job.encodingIndex = kind.encoding;
      job.resolutionMode = kResolutionByIndex;
      ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
      EXPECT_EQ(writtenFiles(), std::vector<std::string>{"out.rtf"});
      const std::string rtf = readWhole(scratch_ / "out.rtf");
      EXPECT_TRUE(groupsBalance(rtf));
      EXPECT_EQ(rtf.find("\x2A\x24\xA3\x21\x21\xA3"), std::string::npos) << "a marker left";
      const std::vector<Blip> blips = blipsOf(rtf);
      ASSERT_EQ(blips.size(), 1u);
      const Blip& blip = blips[0];
      EXPECT_EQ(blip.kind, kind.blip);
      const std::filesystem::path file = scratch_ / (std::string("picture.") + kind.blip);
      writeFile(file, blip.bytes);
      if (blip.kind == "png") {
        const CommandResult check = runCommand("pngcheck " + shellQuote(file.string()), 30);
        EXPECT_EQ(check.status, 0) << check.output;
        const std::string size = "(" + std::to_string(blip.width) + "x" + std::to_string(blip.height) + ",";
        EXPECT_NE(check.output.find(size), std::string::npos) << check.output << " against " << size;
      } else {
        const CommandResult decoded = runCommand("djpeg -pnm " + shellQuote(file.string()) + " | head -c 20", 30);
        const std::string size = std::to_string(blip.width) + " " + std::to_string(blip.height);
        EXPECT_NE(decoded.output.find(size), std::string::npos) << decoded.output << " against " << size;
      }
      std::filesystem::remove(file);
      std::filesystem::remove(scratch_ / "out.rtf");
    }
}

// A document whose name holds letters outside ASCII: each picture is found
// by the name its marker holds and embedded, in the byte writer's text
// (row 33) and through code pages that hold the name's bytes (row 37) or
// escape them (row 16, Cyrillic).
TEST_F(RtfExportTest, PicturesOfADocumentNamedOutsideAsciiAreEmbedded) {
  const std::filesystem::path corpus = corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  for (const char* name : {"R\xc3\xa9sum\xc3\xa9.pdf", "\xc3\xa9.pdf", "\xe6\x97\xa5\xe6\x9c\xac.pdf"}) {
    const std::filesystem::path pdf = scratch_ / name;
    std::filesystem::copy_file(corpus / "normalized/pdfjs/issue14415.pdf", pdf);
    for (int encoding : {33, 37, 16}) {
      SCOPED_TRACE(std::string(name) + " row " + std::to_string(encoding));
      ExportJob job = rtfJob(pdf);
      job.picturesOn = 1;
      job.pictureKind = kPictureKindPng;
      job.encodingIndex = encoding;
      ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
      const std::string rtf = readWhole(scratch_ / "out.rtf");
      EXPECT_EQ(blipsOf(rtf).size(), 1u);
      EXPECT_EQ(rtf.find("\x2A\x24\xA3\x21\x21\xA3"), std::string::npos) << "a marker left";
      std::filesystem::remove(scratch_ / "out.rtf");
      EXPECT_EQ(writtenFiles(), std::vector<std::string>()) << "the picture files are gone";
    }
    std::filesystem::remove(pdf);
  }
}

// The targets of the internal links (HYPERLINK \l "t<n>") and the
// bookmarks written ({\*\bkmkstart t<n>}).
std::vector<std::string> rtfNames(const std::string& rtf, const std::string& before, const std::string& after) {
  std::vector<std::string> names;
  for (std::size_t at = rtf.find(before); at != std::string::npos; at = rtf.find(before, at + 1)) {
    const std::size_t from = at + before.size(), to = rtf.find(after, from);
    if (to != std::string::npos) names.push_back(rtf.substr(from, to - from));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Links into a page without text (a grey box alone), to the whole page
// and to a place on it, lead to bookmarks that are written.
TEST_F(RtfExportTest, LinksIntoAPageWithoutTextArrive) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R] /Count 2 /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R /Annots [20 0 R 21 0 R] >>")
      .stream(11, "<< >>", "BT /F1 12 Tf 72 700 Td (A page of text) Tj ET\nBT /F1 12 Tf 72 650 Td (to the next) Tj ET\n"
                           "BT /F1 12 Tf 72 600 Td (and lower on it) Tj ET\n")
      .object(12, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 13 0 R >>")
      .stream(13, "<< >>", "0.5 g 100 100 400 500 re f\n")
      .object(20, "<< /Type /Annot /Subtype /Link /Rect [70 645 200 665] /Dest [12 0 R /Fit] >>")
      .object(21, "<< /Type /Annot /Subtype /Link /Rect [70 595 200 615] /Dest [12 0 R /XYZ 0 300 0] >>")
      .trailer("/Root 1 0 R");
  for (int layout : {0, 1}) {
    SCOPED_TRACE(layout ? "positioned" : "flowing");
    ExportJob job = rtfJob(builder.write(scratch_ / "blank.pdf"));
    job.lastPage = 1;
    job.layout = layout;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string rtf = readWhole(scratch_ / "out.rtf");
    const std::vector<std::string> linked = rtfNames(rtf, "\\l \"", "\"");
    EXPECT_EQ(linked.size(), 2u) << rtf;
    EXPECT_EQ(linked, rtfNames(rtf, "{\\*\\bkmkstart ", "}")) << rtf;
    std::filesystem::remove(scratch_ / "out.rtf");
  }
}

// The folder a cancel looks into: set while the job runs.
std::filesystem::path gRtfPictureFolder;

// Cancels once a picture waits in the folder to be embedded: the job's
// files are temporary ones until it ends, the text's first, so a second
// file is a picture.
int cancelOnceAPictureWaits(void*) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(gRtfPictureFolder)) files += entry.is_regular_file();
  return files >= 2;
}

// A job cancelled while its picture files wait to be embedded takes them
// away with the text: the folder holds what it held before.
TEST_F(RtfExportTest, ACancelTakesAwayThePicturesWaiting) {
  const std::filesystem::path corpus = corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  ExportJob job = rtfJob(corpus / "normalized/pdfjs/issue14415.pdf");
  job.picturesOn = 1;
  job.pictureKind = kPictureKindPng;
  gRtfPictureFolder = scratch_;
  job.progressCancel = cancelOnceAPictureWaits;
  EXPECT_EQ(runJob(&job), kErrUserCancel) << trvGetErrorMsg();
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

// RTF's own characters and characters beyond ASCII read back as they
// stood on the page.
TEST_F(RtfExportTest, EscapedTextReadsBackAsItself) {
  if (!programAvailable("pandoc")) GTEST_SKIP() << "pandoc missing";
  const auto pdf = writePdf({{{"Braces {open} and back\\\\slash stay text", 72, 700},
                              {"caf\xe9 na\xefve \x80 5 \x93quoted\x94", 72, 680}}});
  for (int encoding : {33, 37, -1}) {
    SCOPED_TRACE(encoding);
    ExportJob job = rtfJob(pdf);
    job.encodingIndex = encoding;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string rtf = readWhole(scratch_ / "out.rtf");
    EXPECT_TRUE(groupsBalance(rtf));
    const std::string text = rtfReadText(scratch_ / "out.rtf");
    EXPECT_NE(text.find("Braces {open} and back\\slash stay text"), std::string::npos) << text;
    EXPECT_NE(text.find("caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac 5 \xe2\x80\x9cquoted\xe2\x80\x9d"), std::string::npos)
        << text << "\n" << rtf;
  }
}

}  // namespace
}  // namespace folvo::test
