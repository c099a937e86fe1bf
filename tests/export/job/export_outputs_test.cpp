// The files an export writes beside the user's: every name the job will
// write is checked before it writes any, a file of the user's is replaced
// only after one yes, a job that fails or is refused leaves the folder as
// it was (no file changed, none removed, no temporary left), and the names
// it makes from a long document name fit the file system and stay apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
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

namespace fs = std::filesystem;

using FolderState = std::map<std::string, std::string>;

// Every file under `folder` (names relative to it) with its bytes.
FolderState folderState(const fs::path& folder) {
  FolderState state;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) state[entry.path().lexically_relative(folder).string()] = readWhole(entry.path());
  return state;
}

void putFile(const fs::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The replace question's answers and what it was asked.
struct ReplaceAnswers {
  int answer = 0;
  int asked = 0;
  std::set<std::string> paths;
};

int answerReplace(void* data, const char* const* paths, int count) {
  auto* answers = static_cast<ReplaceAnswers*>(data);
  ++answers->asked;
  for (int i = 0; i < count; ++i) answers->paths.insert(fs::path(paths[i]).filename().string());
  return answers->answer;
}

int cancelLate(void* data) { return ++*static_cast<int*>(data) > 30; }

std::string siteProblems(const fs::path& folder) {
  const fs::path script = sourceDir() / "tests/support/html_check.py";
  return runCommand("python3 " + shellQuote(script.string()) + " site " + shellQuote(folder.string()), 120).output;
}

class ExportOutputsTest : public ExportJobTest {
 protected:
  // Two pages with headings and words, an outline entry on each, a link
  // from the first page into the second and a picture of 6 by 4 samples
  // on the second, saved as `name`.
  fs::path sitePdf(const std::string& name) {
    std::string samples;
    for (int i = 0; i < 6 * 4; ++i) samples += i % 2 ? "3366CC" : "CC3300";
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 30 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R] /Count 2 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> "
                   "/XObject << /Im1 14 0 R >> >>")
        .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R /Annots [20 0 R] >>")
        .stream(11, "<< >>",
                "BT /F1 18 Tf 72 700 Td (First heading) Tj ET\nBT /F1 10 Tf 72 650 Td (words that lead on) Tj ET\n")
        .object(12, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 13 0 R >>")
        .stream(13, "<< >>",
                "BT /F1 18 Tf 72 700 Td (Second heading) Tj ET\nBT /F1 10 Tf 72 650 Td (words of the end) Tj ET\n"
                "q 120 0 0 80 100 400 cm /Im1 Do Q\n")
        .stream(14, "<< /Type /XObject /Subtype /Image /Width 6 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                    "/Filter /ASCIIHexDecode >>",
                samples + ">")
        .object(20, "<< /Type /Annot /Subtype /Link /Rect [70 645 200 665] /Dest [12 0 R /XYZ 0 720 0] >>")
        .object(30, "<< /Type /Outlines /First 31 0 R /Last 32 0 R /Count 2 >>")
        .object(31, "<< /Title (Part one) /Parent 30 0 R /Next 32 0 R /Dest [10 0 R /XYZ 0 720 0] >>")
        .object(32, "<< /Title (Part two) /Parent 30 0 R /Prev 31 0 R /Dest [12 0 R /XYZ 0 720 0] >>")
        .trailer("/Root 1 0 R");
    return builder.write(scratch_ / name);
  }

  // A job of `type` over both pages of `pdf` into the folder `out`.
  ExportJob folderJob(const fs::path& pdf, int type, const std::string& out) {
    ExportJob job = textJob(pdf, "out" + std::string(type == kExportOeb || type == kExportOebCss ? ".htm" : ".html"));
    job.type = type;
    job.gatherLinks = 1;
    job.lastPage = 1;
    job.targetAgreed = 0;  // every file of the job is asked about, its own too
    fs::create_directories(scratch_ / out);
    std::snprintf(job.folder, sizeof job.folder, "%s", (scratch_ / out).c_str());
    return job;
  }

  static void withPictures(ExportJob* job) {
    job->picturesOn = 1;
    job->pictureKind = kPictureKindPng;
    job->resolutionMode = kResolutionByIndex;
  }
};

// A folder of the user's files with the names the export writes: refused
// without a question, asked once with a question (no: nothing changes;
// yes: they are replaced), and never half-replaced by a job that fails.
TEST_F(ExportOutputsTest, TheUsersFilesChangeOnlyAfterAYes) {
  const fs::path pdf = sitePdf("doc.pdf");
  const fs::path out = scratch_ / "out";
  auto job = [&] {
    ExportJob made = folderJob(pdf, kExportSimpleHtml, "out");
    made.filePerPage = 1;
    made.bookmarksOn = 1;
    made.fileName[0] = '\0';
    withPictures(&made);
    return made;
  };
  fs::create_directories(out);
  putFile(out / "doc01.html", "the user's first page");
  putFile(out / "doc-BkMrk.html", "the user's bookmarks");
  putFile(out / "doc02-00.png", "the user's picture");
  const FolderState before = folderState(out);

  ExportJob refused = job();
  EXPECT_EQ(runJob(&refused), kErrCreateFailed);
  const std::string message = trvGetErrorMsg();
  for (const char* name : {"doc01.html", "doc-BkMrk.html", "doc02-00.png"})
    EXPECT_NE(message.find(name), std::string::npos) << message;
  EXPECT_EQ(folderState(out), before) << "nothing written, nothing removed";

  ReplaceAnswers answers;
  ExportJob asked = job();
  asked.confirmReplace = answerReplace;
  asked.confirmData = &answers;
  EXPECT_EQ(runJob(&asked), kErrUserCancel);
  EXPECT_EQ(answers.asked, 1);
  EXPECT_EQ(answers.paths, (std::set<std::string>{"doc01.html", "doc-BkMrk.html", "doc02-00.png"}));
  EXPECT_EQ(folderState(out), before);

  // Allowed to replace, but stopped after it wrote: still nothing changes.
  int checks = 0;
  ExportJob stopped = job();
  stopped.overwrite = 1;
  stopped.progressData = &checks;
  stopped.progressCancel = cancelLate;
  EXPECT_EQ(runJob(&stopped), kErrUserCancel);
  EXPECT_GT(checks, 30);
  EXPECT_EQ(folderState(out), before);

  answers = ReplaceAnswers{};
  answers.answer = 1;
  ExportJob agreed = job();
  agreed.confirmReplace = answerReplace;
  agreed.confirmData = &answers;
  ASSERT_EQ(runJob(&agreed), 0) << trvGetErrorMsg();
  EXPECT_EQ(answers.asked, 1);
  const FolderState after = folderState(out);
  EXPECT_NE(after.at("doc01.html").find("First heading"), std::string::npos);
  EXPECT_NE(after.at("doc-BkMrk.html").find("Part two"), std::string::npos);
  EXPECT_EQ(runCommand("pngcheck -q " + shellQuote((out / "doc02-00.png").string()), 10).status, 0);
  EXPECT_EQ(after.size(), 4u) << "the two pages, the bookmarks page and the picture; no temporary file";
  EXPECT_EQ(siteProblems(out).find("broken"), std::string::npos);
}

// Each kind of site exported twice into one folder: the second export
// names every file the first wrote (pages, pictures, bookmarks page,
// frameset index, style sheet, package) in its one question and changes
// nothing when refused.
TEST_F(ExportOutputsTest, ASecondExportAsksAboutEveryFileOfTheFirst) {
  const fs::path pdf = sitePdf("doc.pdf");
  const struct {
    const char* name;
    int type;
    bool filePerPage, layout, frames, pictures, bookmarks;
  } cases[] = {
      {"html4 pages", kExportHtml4, true, false, true, true, true},
      {"html4 one file", kExportHtml4, false, false, true, false, true},
      {"html4css placed", kExportHtml4Css, false, true, false, true, true},
      {"oeb pages", kExportOeb, true, false, false, true, true},
      {"oebcss one file", kExportOebCss, false, false, false, false, true},
      {"rtf", kExportRtf, false, false, false, true, false},
      {"palm", kExportPalm, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = std::string("twice ") + c.name;
    auto job = [&] {
      ExportJob made = folderJob(pdf, c.type, folder);
      made.filePerPage = c.filePerPage;
      made.layout = c.layout;
      made.frames = c.frames;
      made.bookmarksOn = c.bookmarks;
      if (c.pictures) withPictures(&made);
      return made;
    };
    ExportJob first = job();
    ASSERT_EQ(runJob(&first), 0) << trvGetErrorMsg();
    const FolderState written = folderState(scratch_ / folder);
    ASSERT_FALSE(written.empty());
    ReplaceAnswers answers;
    ExportJob second = job();
    second.confirmReplace = answerReplace;
    second.confirmData = &answers;
    EXPECT_EQ(runJob(&second), kErrUserCancel);
    EXPECT_EQ(answers.asked, 1);
    std::set<std::string> names;
    for (const auto& [name, bytes] : written) names.insert(fs::path(name).filename().string());
    EXPECT_EQ(answers.paths, names);
    EXPECT_EQ(folderState(scratch_ / folder), written);
    ExportJob refused = job();
    EXPECT_EQ(runJob(&refused), kErrCreateFailed);
    EXPECT_EQ(folderState(scratch_ / folder), written);
  }
}

// Every link and picture of every site an export writes leads to a file it
// wrote, under a document name that holds quotes, markup, a backslash, a
// brace and a letter outside ASCII, whether the text goes to the name the
// user chose or to page files.
TEST_F(ExportOutputsTest, EveryLinkOfEverySiteResolves) {
  const fs::path pdf = sitePdf("q\"a<b\\c{d \xc3\xa9.pdf");
  const struct {
    const char* name;
    int type;
    bool filePerPage, layout, frames;
    int images;  // <img> elements (simple HTML links its pictures instead)
  } cases[] = {
      {"html pages", kExportSimpleHtml, true, false, false, 0},
      {"html one file", kExportSimpleHtml, false, false, false, 0},
      {"html grid", kExportSimpleHtml, false, true, false, 0},
      {"html32 frames", kExportHtml32, false, false, true, 1},
      {"html32 pages frames", kExportHtml32, true, false, true, 1},
      {"html32 tables", kExportHtml32, false, true, true, 1},
      {"html4 frames", kExportHtml4, false, false, true, 1},
      {"html4css pages frames", kExportHtml4Css, true, false, true, 1},
      {"html4css placed", kExportHtml4Css, false, true, true, 1},
      {"oeb one file", kExportOeb, false, false, false, 1},
      {"oeb pages", kExportOeb, true, false, false, 1},
      {"oebcss pages", kExportOebCss, true, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = std::string("site ") + c.name;
    ExportJob job = folderJob(pdf, c.type, folder);
    job.filePerPage = c.filePerPage;
    job.layout = c.layout;
    job.frames = c.frames;
    job.bookmarksOn = 1;
    job.navigationBar = 1;
    job.prevLabel = u"Previous";
    job.firstLabel = u"First";
    job.nextLabel = u"Next";
    withPictures(&job);
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string problems = siteProblems(scratch_ / folder);
    EXPECT_EQ(problems.rfind("checked ", 0), 0u) << problems;
    int links = 0, images = 0;
    ASSERT_EQ(std::sscanf(problems.c_str(), "checked %d %d", &links, &images), 2) << problems;
    EXPECT_GE(links, 2) << problems;
    EXPECT_GE(images, c.images) << problems;
  }
}

// An image under two samples a side (a rule drawn as a 1 by 8 image) is
// no picture: no text names a file for it, and the picture beside it is
// written and named as before.
TEST_F(ExportOutputsTest, ATinyImageIsNoPictureOfTheText) {
  std::string samples;
  for (int i = 0; i < 6 * 4; ++i) samples += "3366CC";
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
                 "/XObject << /Rule 12 0 R /Im1 13 0 R >> >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R >>")
      .stream(11, "<< >>",
              "BT /F1 12 Tf 72 700 Td (Words above the rule) Tj ET\nq 400 0 0 2 72 650 cm /Rule Do Q\n"
              "q 120 0 0 80 72 400 cm /Im1 Do Q\nBT /F1 12 Tf 72 300 Td (Words below) Tj ET\n")
      .stream(12, "<< /Type /XObject /Subtype /Image /Width 1 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                  "/Filter /ASCIIHexDecode >>",
              "0000000000000000>")
      .stream(13, "<< /Type /XObject /Subtype /Image /Width 6 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                  "/Filter /ASCIIHexDecode >>",
              samples + ">")
      .trailer("/Root 1 0 R");
  const fs::path pdf = builder.write(scratch_ / "rule.pdf");
  for (int type : {kExportHtml32, kExportHtml4Css, kExportOeb, kExportRtf}) {
    SCOPED_TRACE(type);
    const std::string folder = "rule" + std::to_string(type);
    ExportJob job = folderJob(pdf, type, folder);
    job.lastPage = 0;
    withPictures(&job);
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    if (type == kExportRtf) {
      const std::string rtf = readWhole(scratch_ / folder / job.fileName);
      std::size_t pictures = 0;
      for (std::size_t at = rtf.find("\\pict"); at != std::string::npos; at = rtf.find("\\pict", at + 1)) ++pictures;
      EXPECT_EQ(pictures, 1u);
      continue;
    }
    const std::string problems = siteProblems(scratch_ / folder);
    int links = 0, images = 0;
    ASSERT_EQ(std::sscanf(problems.c_str(), "checked %d %d", &links, &images), 2) << problems;
    EXPECT_EQ(images, 1) << "one picture, its file there";
  }
}

// A document name of 248 characters: every file name the job makes fits
// in 255 bytes, the names stay apart, and the links still lead to them.
TEST_F(ExportOutputsTest, LongDocumentNamesFitAndStayApart) {
  std::string name;
  while (name.size() < 240) name += "long name \xc3\xa9 ";
  name = name.substr(0, 240) + "end.pdf";
  const fs::path pdf = sitePdf(name);
  for (int type : {kExportHtml4, kExportHtml4Css, kExportOebCss}) {
    SCOPED_TRACE(type);
    const std::string folder = "long" + std::to_string(type);
    ExportJob job = folderJob(pdf, type, folder);
    job.filePerPage = 1;
    job.frames = 1;
    job.bookmarksOn = 1;
    withPictures(&job);
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const FolderState written = folderState(scratch_ / folder);
    std::set<std::string> endings;
    for (const auto& [file, bytes] : written) {
      EXPECT_LE(file.size(), 255u) << file;
      endings.insert(file.substr(file.size() - 12));
    }
    EXPECT_EQ(endings.size(), written.size()) << "names that stay apart keep their ends";
    EXPECT_GE(written.size(), 4u);
    const std::string problems = siteProblems(scratch_ / folder);
    EXPECT_EQ(problems.rfind("checked ", 0), 0u) << problems;
  }
}

}  // namespace
}  // namespace folvo::test
