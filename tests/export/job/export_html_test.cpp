// HTML exports of hand-made documents: hostile text and links come out
// inert in every type, a site of page files with its navigation bars,
// bookmarks page and frameset links up, the declared charset is the one
// the bytes are in, a cancel leaves nothing, pictures never replace a file
// they did not write unless the user chose to, and a failure names its
// page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/textstyle/encodings.h"
#include "export_job_fixture.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

constexpr int kHtmlTypes[] = {kExportSimpleHtml, kExportHtml32, kExportHtml4, kExportHtml4Css};

// The text of an HTML piece with its tags left out.
std::string textWithoutTags(const std::string& html) {
  std::string text;
  bool inTag = false;
  for (char c : html) {
    if (c == '<' || c == '>') inTag = c == '<';
    else if (!inTag) text += c;
  }
  return text;
}

std::string siteCheck(const std::string& arguments) {
  const std::filesystem::path script = sourceDir() / "tests/support/html_check.py";
  return runCommand("python3 " + shellQuote(script.string()) + " " + arguments, 60).output;
}

class ExportHtmlTest : public ExportJobTest {
 protected:
  // One page with markup in its text, a "javascript:" link over one line, a
  // web link whose address holds quotes and markup over another, an outline
  // entry and information with markup.
  std::filesystem::path hostilePdf() {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
        .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R /Annots [12 0 R 13 0 R] >>")
        .stream(11, "<< >>",
                "BT /F1 12 Tf 72 700 Td (<script>alert\\(1\\)</script> & \"quoted\" words) Tj ET\n"
                "BT /F1 12 Tf 72 650 Td (click here please) Tj ET\n"
                "BT /F1 12 Tf 72 600 Td (safe link text) Tj ET\n")
        .object(12, "<< /Type /Annot /Subtype /Link /Rect [70 645 200 665] /A << /S /URI /URI "
                    "(javascript:alert\\(document.cookie\\)) >> >>")
        .object(13, "<< /Type /Annot /Subtype /Link /Rect [70 595 200 615] /A << /S /URI /URI "
                    "(http://example.org/a\"onmouseover=\"alert\\(1\\)&b=<c>) >> >>")
        .object(14, "<< /Title (<img src=x onerror=alert\\(1\\)> & \"T\") >>")
        .object(20, "<< /Type /Outlines /First 21 0 R /Last 21 0 R /Count 1 >>")
        .object(21, "<< /Title (<b>Bold</b> & [NESTING] \"q\") /Parent 20 0 R /Dest [10 0 R /XYZ 0 700 0] >>")
        .trailer("/Root 1 0 R /Info 14 0 R");
    return builder.write(scratch_ / "hostile.pdf");
  }

  // One Letter page showing `content` in Helvetica (F1) and Helvetica-Bold
  // (F2), with `annot` as its one annotation when given.
  std::filesystem::path onePagePdf(const std::string& name, const std::string& content, const std::string& annot = "") {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
                   " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >> >> >>")
        .object(10, std::string("<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R") +
                        (annot.empty() ? "" : " /Annots [12 0 R]") + " >>")
        .stream(11, "<< >>", content);
    if (!annot.empty()) builder.object(12, annot);
    builder.trailer("/Root 1 0 R");
    return builder.write(scratch_ / name);
  }

  // Three pages, the first linking to the third, with an outline of two
  // entries.
  std::filesystem::path sitePdf() {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 30 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R 14 0 R] /Count 3 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>");
    for (int page = 0; page < 3; ++page) {
      const int object = 10 + 2 * page;
      const std::string annots = page == 0 ? " /Annots [20 0 R]" : "";
      builder.object(object, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents " + std::to_string(object + 1) +
                                 " 0 R" + annots + " >>");
      builder.stream(object + 1, "<< >>",
                     "BT /F1 12 Tf 72 700 Td (Heading of page " + std::to_string(page + 1) +
                         ") Tj ET\nBT /F1 10 Tf 72 600 Td (go to the last page) Tj ET\n");
    }
    builder.object(20, "<< /Type /Annot /Subtype /Link /Rect [70 595 200 615] /Dest [14 0 R /XYZ 0 720 0] >>")
        .object(30, "<< /Type /Outlines /First 31 0 R /Last 32 0 R /Count 2 >>")
        .object(31, "<< /Title (First part) /Parent 30 0 R /Next 32 0 R /Dest [10 0 R /Fit] >>")
        .object(32, "<< /Title (Last part) /Parent 30 0 R /Prev 31 0 R /Dest [14 0 R /XYZ 0 700 0] >>")
        .trailer("/Root 1 0 R");
    return builder.write(scratch_ / "site.pdf");
  }

  // Three pages, the middle one without text (a grey box alone): the first
  // page links to it and to the last, and the outline leads to all three,
  // the middle one by its whole page and by a position on it.
  std::filesystem::path blankMiddlePdf() {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 30 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R 14 0 R] /Count 3 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
        .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R /Annots [20 0 R 21 0 R] >>")
        .stream(11, "<< >>",
                "BT /F1 12 Tf 72 700 Td (The first page leads on) Tj ET\n"
                "BT /F1 12 Tf 72 650 Td (to the empty page) Tj ET\nBT /F1 12 Tf 72 600 Td (to the last page) Tj ET\n")
        .object(12, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 13 0 R >>")
        .stream(13, "<< >>", "0.5 g 100 100 400 500 re f\n")
        .object(14, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 15 0 R >>")
        .stream(15, "<< >>", "BT /F1 12 Tf 72 700 Td (The last page) Tj ET\n")
        .object(20, "<< /Type /Annot /Subtype /Link /Rect [70 645 200 665] /Dest [12 0 R /Fit] >>")
        .object(21, "<< /Type /Annot /Subtype /Link /Rect [70 595 200 615] /Dest [14 0 R /XYZ 0 720 0] >>")
        .object(30, "<< /Type /Outlines /First 31 0 R /Last 34 0 R /Count 4 >>")
        .object(31, "<< /Title (First) /Parent 30 0 R /Next 32 0 R /Dest [10 0 R /Fit] >>")
        .object(32, "<< /Title (Empty) /Parent 30 0 R /Prev 31 0 R /Next 33 0 R /Dest [12 0 R /Fit] >>")
        .object(33, "<< /Title (Empty low) /Parent 30 0 R /Prev 32 0 R /Next 34 0 R /Dest [12 0 R /XYZ 0 300 0] >>")
        .object(34, "<< /Title (Last) /Parent 30 0 R /Prev 33 0 R /Dest [14 0 R /XYZ 0 720 0] >>")
        .trailer("/Root 1 0 R");
    return builder.write(scratch_ / "blank.pdf");
  }

  // A line of text and a picture of 40 by 20 samples shown 120 by 60 points.
  std::filesystem::path picturePdf() {
    std::string samples;
    for (int i = 0; i < 40 * 20; ++i) samples += i % 3 ? "3366CC" : "CC3300";
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> "
                   "/XObject << /Im1 12 0 R >> >>")
        .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R >>")
        .stream(11, "<< >>", "BT /F1 14 Tf 72 700 Td (Words beside a picture) Tj ET\nq 120 0 0 60 100 500 cm /Im1 Do Q\n")
        .stream(12, "<< /Type /XObject /Subtype /Image /Width 40 /Height 20 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                    "/Filter /ASCIIHexDecode >>",
                samples + ">");
    builder.trailer("/Root 1 0 R");
    return builder.write(scratch_ / "picture.pdf");
  }

  ExportJob htmlJob(const std::filesystem::path& pdf, int type, const std::string& out = "out.html") {
    ExportJob job = textJob(pdf, out);
    job.type = type;
    job.gatherLinks = 1;
    return job;
  }

  // A job writing the site's page files into the folder "site".
  ExportJob siteJob(int type) {
    ExportJob job = htmlJob(sitePdf(), type);
    job.lastPage = 2;
    job.filePerPage = 1;
    job.navigationBar = 1;
    job.prevLabel = u"Previous";
    job.firstLabel = u"First";
    job.nextLabel = u"Next";
    std::filesystem::create_directories(scratch_ / "site");
    std::snprintf(job.folder, sizeof job.folder, "%s", (scratch_ / "site").c_str());
    return job;
  }

  std::vector<std::string> siteFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_ / "site"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string siteLinks() const {
    std::string files;
    for (const std::string& name : siteFiles())
      if (name.size() > 5 && name.substr(name.size() - 5) == ".html") files += " " + shellQuote((scratch_ / "site" / name).string());
    return siteCheck("links" + files);
  }
};

TEST_F(ExportHtmlTest, HostileTextAndLinksComeOutInert) {
  const auto pdf = hostilePdf();
  for (int type : kHtmlTypes) {
    SCOPED_TRACE("type " + std::to_string(type));
    ExportJob job = htmlJob(pdf, type);
    job.bookmarksOn = 1;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string html = readWhole(scratch_ / "out.html");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<img src"), std::string::npos);
    EXPECT_EQ(html.find("<b>Bold"), std::string::npos);
    EXPECT_EQ(html.find("javascript"), std::string::npos) << "the link stays plain text";
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;quoted&quot; words"), std::string::npos);
    EXPECT_NE(html.find("<TITLE>&lt;img src=x onerror=alert(1)&gt; &amp; &quot;T&quot;</TITLE>"), std::string::npos);
    EXPECT_NE(html.find("href=\"http://example.org/a&quot;onmouseover=&quot;alert(1)&amp;b=&lt;c&gt;\">"),
              std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;Bold&lt;/b&gt; &amp; [NESTING] &quot;q&quot;"), std::string::npos)
        << "a title is text, never a template";
    // A reader sees the text as the document shows it.
    const std::string text = siteCheck("text " + shellQuote((scratch_ / "out.html").string()));
    EXPECT_NE(text.find("<script>alert(1)</script> & \"quoted\" words"), std::string::npos) << text;
    EXPECT_NE(text.find("click here please"), std::string::npos);
    std::filesystem::remove(scratch_ / "out.html");
  }
}

TEST_F(ExportHtmlTest, PageFilesLinkUpAsASite) {
  for (int type : kHtmlTypes) {
    SCOPED_TRACE("type " + std::to_string(type));
    ExportJob job = siteJob(type);
    job.bookmarksOn = 1;
    job.frames = 1;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    std::vector<std::string> expected = {"site-BkMrk.html", "site01.html", "site02.html", "site03.html"};
    if (type != kExportSimpleHtml) expected.insert(expected.begin() + 1, "site-Index.html");
    if (type == kExportHtml4Css) expected.insert(expected.begin() + 2, "site.css");
    EXPECT_EQ(siteFiles(), expected);
    // The frameset's two frames and each page file's style sheet count too.
    const int links = 17 + (type != kExportSimpleHtml ? 2 : 0) + (type == kExportHtml4Css ? 3 : 0);
    EXPECT_EQ(siteLinks(), "checked " + std::to_string(links) + " 0\n") << "bars, bookmarks, frames and the link into page 3 all arrive";
    const std::string first = readWhole(scratch_ / "site" / "site01.html");
    EXPECT_EQ(first.find(">Previous<"), std::string::npos) << "no page before the first";
    EXPECT_NE(first.find("<A HREF=\"site02.html\">Next</a>"), std::string::npos);
    EXPECT_NE(first.find("href=\"site03.html#t"), std::string::npos) << "the link into the last page file";
    const std::string last = readWhole(scratch_ / "site" / "site03.html");
    EXPECT_NE(last.find("<A HREF=\"site02.html\">Previous</a>"), std::string::npos);
    EXPECT_EQ(last.find(">Next<"), std::string::npos);
    const std::string toc = siteCheck("toc " + shellQuote((scratch_ / "site" / "site-BkMrk.html").string()));
    EXPECT_EQ(toc.rfind("First part\tsite01.html#t", 0), 0u) << toc;
    EXPECT_NE(toc.find("\nLast part\tsite03.html#t"), std::string::npos) << toc;
    std::filesystem::remove_all(scratch_ / "site");
  }
}

// A link over part of a word (an address run on from the text before it)
// links that part alone; the reader still sees the words as they stand.
TEST_F(ExportHtmlTest, ALinkOverPartOfAWordLinksThatPart) {
  // "Visit:" is 26 points wide in 12-point Helvetica, "example.org" 65.5.
  const std::filesystem::path pdf =
      onePagePdf("partlink.pdf", "BT /F1 12 Tf 72 700 Td (Visit:example.org today) Tj ET\n",
                 "<< /Type /Annot /Subtype /Link /Rect [97.5 690 164 716] /A << /S /URI /URI (http://example.org/) >> >>");
  for (int type : kHtmlTypes) {
    SCOPED_TRACE("type " + std::to_string(type));
    ExportJob job = htmlJob(pdf, type);
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string html = readWhole(scratch_ / "out.html");
    const std::string anchor = "<a href=\"http://example.org/\">";
    const std::size_t open = html.find(anchor);
    const std::size_t close = html.find("</a>", open);
    ASSERT_NE(close, std::string::npos) << html;
    const std::string before = textWithoutTags(html.substr(0, open));
    EXPECT_EQ(before.substr(before.size() - 6), "Visit:") << html;
    EXPECT_EQ(textWithoutTags(html.substr(open + anchor.size(), close - open - anchor.size())), "example.org ") << html;
    EXPECT_NE(siteCheck("text " + shellQuote((scratch_ / "out.html").string())).find("Visit:example.org today"),
              std::string::npos);
    std::filesystem::remove(scratch_ / "out.html");
  }
}

// Simple HTML in its visual layout writes each line whole: its runs keep
// their markup, closed at the line's end.
TEST_F(ExportHtmlTest, GriddedLinesKeepTheirRunMarkup) {
  const std::filesystem::path pdf =
      onePagePdf("bold.pdf",
                 "BT /F1 12 Tf 72 700 Td (plain start ) Tj /F2 12 Tf (strongword) Tj /F1 12 Tf ( plain end) Tj ET\n"
                 "BT /F1 12 Tf 72 680 Td (second line) Tj ET\n");
  ExportJob job = htmlJob(pdf, kExportSimpleHtml);
  job.layout = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string html = readWhole(scratch_ / "out.html");
  const std::size_t bold = html.find("<B>strongword");
  ASSERT_NE(bold, std::string::npos) << html;
  EXPECT_EQ(html.find("<B>", bold + 1), std::string::npos) << html;
  const std::size_t close = html.find("</B>", bold);
  ASSERT_NE(close, std::string::npos) << html;
  EXPECT_LT(close, html.find("plain end")) << html;
  EXPECT_EQ(html.find("<B>plain"), std::string::npos) << html;
}

// Simple HTML in its grid keeps the link into the last page and writes
// the anchor it leads to; each page's grid opens and closes one <PRE>.
TEST_F(ExportHtmlTest, GriddedSimpleHtmlKeepsTheAnchorsItsLinksLeadTo) {
  ExportJob job = htmlJob(sitePdf(), kExportSimpleHtml);
  job.lastPage = 2;
  job.layout = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string html = readWhole(scratch_ / "out.html");
  EXPECT_NE(html.find("href=\"#t"), std::string::npos) << html;
  EXPECT_EQ(siteCheck("links " + shellQuote((scratch_ / "out.html").string())), "checked 1 0\n");
  std::size_t opened = 0, closed = 0;
  for (std::size_t at = html.find("<PRE>"); at != std::string::npos; at = html.find("<PRE>", at + 1)) ++opened;
  for (std::size_t at = html.find("</PRE>"); at != std::string::npos; at = html.find("</PRE>", at + 1)) ++closed;
  EXPECT_EQ(opened, 3u);
  EXPECT_EQ(closed, 3u);
}

// With "Tab Table" the layout table of a page is the page set on tab
// stops: a row for each band of galleys, their left edges within 5% of
// the page's width one column, blank space of three galley heights two
// empty rows, as a reader of the table sees it; without it, the grid of
// every cell edge.
TEST_F(ExportHtmlTest, TabTablesSetThePageOnTabStops) {
  const auto pdf = writePdf({{{"one", 72, 700}, {"two", 300, 700}, {"three", 92, 680}, {"four", 300, 680}, {"five", 72, 631.8f}}});
  for (int tabTable : {1, 0}) {
    ExportJob job = htmlJob(pdf, kExportHtml32);
    job.layout = 1;
    job.tabTable = tabTable;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string rows = siteCheck("rows " + shellQuote((scratch_ / "out.html").string()));
    if (tabTable) EXPECT_EQ(rows, "one\ttwo\nthree\tfour\n\n\nfive\n");
    else EXPECT_NE(rows, "one\ttwo\nthree\tfour\n\n\nfive\n") << "the grid of cell edges";
    std::filesystem::remove(scratch_ / "out.html");
  }
}

// Every link and bookmark into a page without text leads to an anchor that
// is written: in one file and in a file per page, flowing and in the
// layout forms, in each HTML type and in Open eBook, with the bookmarks
// list.
TEST_F(ExportHtmlTest, LinksIntoAPageWithoutTextArrive) {
  const auto pdf = blankMiddlePdf();
  for (int type : {kExportSimpleHtml, kExportHtml32, kExportHtml4, kExportHtml4Css, kExportOeb})
    for (int layout : {0, 1})
      for (int filePerPage : {0, 1}) {
        SCOPED_TRACE("type " + std::to_string(type) + (layout ? " layout" : "") + (filePerPage ? " page files" : " one file"));
        std::filesystem::remove_all(scratch_ / "site");
        std::filesystem::create_directories(scratch_ / "site");
        ExportJob job = htmlJob(pdf, type);
        job.lastPage = 2;
        job.bookmarksOn = 1;
        job.layout = layout;
        job.filePerPage = filePerPage;
        std::snprintf(job.folder, sizeof job.folder, "%s", (scratch_ / "site").c_str());
        ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
        const std::string report = siteCheck("site " + shellQuote((scratch_ / "site").string()));
        EXPECT_EQ(report.rfind("checked ", 0), 0u) << report;
        int links = 0, images = 0;
        ASSERT_EQ(std::sscanf(report.c_str() + report.rfind("checked "), "checked %d %d", &links, &images), 2) << report;
        EXPECT_GE(links, 6) << report;
      }
}

TEST_F(ExportHtmlTest, OnePageHasOnlyTheFirstLink) {
  ExportJob job = siteJob(kExportHtml32);
  job.lastPage = 0;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string page = readWhole(scratch_ / "site" / "site01.html");
  EXPECT_NE(page.find("<CENTER><SMALL><A HREF=\"site01.html\">First</a>\r\n</SMALL></CENTER>"), std::string::npos) << page;
  job = siteJob(kExportHtml32);
  job.lastPage = 0;
  job.firstLabel = u"";
  job.overwrite = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  EXPECT_NE(readWhole(scratch_ / "site" / "site01.html").find("<CENTER><SMALL></SMALL></CENTER>"), std::string::npos);
}

TEST_F(ExportHtmlTest, TheCharsetDeclaredIsTheOneTheBytesAreIn) {
  const auto pdf = writePdf({{{"caf\xe9 na\xefve", 72, 700}}});
  const struct {
    const char* converter;
    const char* bytes;
    const char* meta;
  } rows[] = {{"UTF8", "caf\xc3\xa9 na\xc3\xafve", "CHARSET=utf-8"},
              {"ISO-8859-1", "caf\xe9 na\xefve", "CHARSET=iso-8859-1"},
              {"WINDOWS-1252", "caf\xe9 na\xefve", "CHARSET=Windows-1252"}};
  for (const auto& row : rows) {
    ExportJob job = htmlJob(pdf, kExportHtml4);
    ASSERT_EQ(loadEncodings(&job), 0);
    for (int i = 0; i < job.encodingCount; ++i)
      if (std::string(job.encodings[i].converter) == row.converter) job.encodingIndex = i;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string html = readWhole(scratch_ / "out.html");
    EXPECT_NE(html.find(row.bytes), std::string::npos) << row.converter;
    EXPECT_NE(html.find(row.meta), std::string::npos) << row.converter;
    std::filesystem::remove(scratch_ / "out.html");
  }
  // Without an encoding the characters are named and no charset is declared.
  ExportJob job = htmlJob(pdf, kExportHtml4);
  job.encodingIndex = -1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string html = readWhole(scratch_ / "out.html");
  EXPECT_NE(html.find("caf&eacute; na&iuml;ve"), std::string::npos) << html;
  EXPECT_EQ(html.find("CHARSET"), std::string::npos);
}

int cancelOnSecondCheck(void* data) { return ++*static_cast<int*>(data) > 40; }

TEST_F(ExportHtmlTest, ACancelLeavesNothing) {
  ExportJob job = siteJob(kExportHtml4Css);
  job.layout = 1;
  job.bookmarksOn = 1;
  int checks = 0;
  job.progressData = &checks;
  job.progressCancel = cancelOnSecondCheck;
  EXPECT_EQ(runJob(&job), kErrUserCancel);
  EXPECT_GT(checks, 40) << "the job ran a while before it was stopped";
  EXPECT_EQ(siteFiles(), std::vector<std::string>());
}

// A drawing of the page written as a picture: its file exists already. A
// file of the pictures' pattern that no picture of the page takes (the
// page has one) is not the job's to name.
TEST_F(ExportHtmlTest, PicturesReplaceNoFileUnlessAllowed) {
  ExportJob job = siteJob(kExportHtml4Css);
  job.layout = 1;
  job.lastPage = 0;
  job.picturesOn = 1;
  job.pictureKind = kPictureKindPng;
  const std::filesystem::path picture = scratch_ / "site" / "site01-00.png";
  for (const char* name : {"site01-00.png", "site01-07.png"}) {
    std::FILE* file = std::fopen((scratch_ / "site" / name).c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("the user's own file", file);
    std::fclose(file);
  }
  EXPECT_EQ(runJob(&job), kErrCreateFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "the export would replace a file that is there already: '" + picture.string() + "'");
  EXPECT_EQ(readWhole(picture), "the user's own file");
  EXPECT_EQ(siteFiles(), (std::vector<std::string>{"site01-00.png", "site01-07.png"})) << "nothing else is left";
  job = siteJob(kExportHtml4Css);
  job.layout = 1;
  job.lastPage = 0;
  job.picturesOn = 1;
  job.pictureKind = kPictureKindPng;
  job.overwrite = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  EXPECT_EQ(runCommand("pngcheck -q " + shellQuote(picture.string()), 10).status, 0);
}

// Simple HTML in its visual layout links the picture files it writes, in
// the grid where they stand: a reader finds the link, its file there and
// a valid picture.
TEST_F(ExportHtmlTest, GriddedPagesLinkTheirPictures) {
  ExportJob job = htmlJob(picturePdf(), kExportSimpleHtml);
  job.layout = 1;
  job.picturesOn = 1;
  job.pictureKind = kPictureKindPng;
  job.resolutionMode = kResolutionByIndex;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string out = shellQuote((scratch_ / "out.html").string());
  EXPECT_EQ(siteCheck("links " + out), "checked 1 0\n") << "one link, which resolves";
  EXPECT_NE(readWhole(scratch_ / "out.html").find("href=\"picture01-00.png\""), std::string::npos);
  EXPECT_EQ(runCommand("pngcheck -q " + shellQuote((scratch_ / "picture01-00.png").string()), 10).status, 0);
  EXPECT_NE(siteCheck("text " + out).find("Words beside a picture"), std::string::npos);
}

// The sizes the browser gives the page's pictures, from a copy of the page
// that reports them in its title: "<src> <width> <height>;" each.
std::string renderedPictureSizes(const std::filesystem::path& page) {
  std::string html = readWhole(page);
  const std::size_t body = html.rfind("</BODY>");
  if (body == std::string::npos) return "";
  html.insert(body,
              "<script>var r='';for(const i of document.images){const b=i.getBoundingClientRect();"
              "r+=i.getAttribute('src')+' '+Math.round(b.width)+' '+Math.round(b.height)+';';}document.title=r;</script>");
  const std::filesystem::path probe = page.parent_path() / "probe.html";
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (!file) return "";
  std::fwrite(html.data(), 1, html.size(), file);
  std::fclose(file);
  const std::string dom = runCommand("chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --dump-dom " +
                                         shellQuote("file://" + probe.string()) + " 2>/dev/null",
                                     120, false)
                              .output;
  std::filesystem::remove(probe);
  const std::size_t start = dom.find("<title>"), end = dom.find("</title>");
  return start == std::string::npos || end == std::string::npos ? "" : dom.substr(start + 7, end - start - 7);
}

// A page with a picture of 40 by 20 samples shown 120 by 60 points, and a
// line of text, as the browser draws its HTML: the picture at its size on
// the page (within 2 pixels at 100%), the page not blank.
TEST_F(ExportHtmlTest, TheBrowserShowsTheTextAndThePicturesAtTheirSize) {
  if (!programAvailable("chromium")) GTEST_SKIP() << "chromium is not installed";
  if (!programAvailable("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  const auto pdf = picturePdf();
  for (int type : {kExportHtml32, kExportHtml4Css}) {
    SCOPED_TRACE("type " + std::to_string(type));
    ExportJob job = htmlJob(pdf, type);
    job.picturesOn = 1;
    job.pictureKind = kPictureKindPng;
    job.resolutionMode = kResolutionByIndex;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string sizes = renderedPictureSizes(scratch_ / "out.html");
    int width = 0, height = 0;
    char src[64] = "";
    ASSERT_EQ(std::sscanf(sizes.c_str(), "%63s %d %d;", src, &width, &height), 3) << sizes;
    EXPECT_STREQ(src, "picture01-00.png");
    EXPECT_NEAR(width, 120, 2);
    EXPECT_NEAR(height, 60, 2);
    const std::filesystem::path shot = scratch_ / "shot.png";
    runCommand("chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --window-size=800,900 --screenshot=" +
                   shellQuote(shot.string()) + " " + shellQuote("file://" + (scratch_ / "out.html").string()) + " 2>/dev/null",
               120, false);
    const std::string spread =
        runCommand("convert " + shellQuote(shot.string()) + " -colorspace gray -format '%[fx:standard_deviation]' info:", 60)
            .output;
    EXPECT_GT(std::atof(spread.c_str()), 0.01) << "a blank screenshot: " << spread;
    std::filesystem::remove(shot);
    std::filesystem::remove(scratch_ / "picture01-00.png");
    std::filesystem::remove(scratch_ / "out.html");
  }
}

}  // namespace
}  // namespace folvo::test
