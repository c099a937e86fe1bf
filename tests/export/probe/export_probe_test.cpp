// fvprobe export: a job run through the program, and its failures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Runs the probe's export command on small PDFs made for each test, and checks the exit status,
// the printed output and what is on disk afterwards. SetUp writes a one-page PDF into a scratch
// folder named after the running test, and TearDown removes that folder. run() exports this PDF to
// out.txt and written() reads the file back, so written() tells something only after run(). The
// last two tests build their own commands, since they export to a folder and to a picture.
class ExportProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    pdf_ = parsePageBuilder("10 0 R",
                            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                            "/Encoding /WinAnsiEncoding >> >> >>")
               .stream(10, "<< >>", "BT /F1 10 Tf 10 50 Td (Caf\xe9 words) Tj ET")
               .write(scratch_ / "in.pdf");
  }
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  CommandResult run(const std::string& arguments) {
    // The cases of a test share one out.txt: left in place, the file of the case before could be
    // taken for this one's.
    std::filesystem::remove(scratch_ / "out.txt");
    // The paths are quoted but the arguments are not, so a case can hold several options and bring
    // quotes of its own, as 'Cyrillic (KOI8-R)' does.
    return runCommand(shellQuote(probeProgram().string()) + " export " + shellQuote(pdf_.string()) + " " +
                          shellQuote((scratch_ / "out.txt").string()) + " " + arguments,
                      60, false);
  }
  std::string written() {
    // Binary mode keeps "\r\n" as it was written. A file that is not there reads as an empty
    // string.
    std::ifstream in(scratch_ / "out.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path scratch_, pdf_;
};

TEST_F(ExportProbe, WritesTheTextInTheEncodingAsked) {
  // The same letter in each encoding: U+00E9 is C3 A9 in UTF-8, which the first two cases get by
  // default, and E9 in Windows-1252. KOI8-R and US-ASCII have no such letter, so it comes as its
  // code in brackets.
  const struct {
    std::string arguments;
    std::string text;
  } cases[] = {
      {"", "Caf\xc3\xa9 words\r\n\r\n"},
      {"--type text", "Caf\xc3\xa9 words\r\n\r\n"},
      {"--encoding windows-1252", "Caf\xe9 words\r\n\r\n"},
      {"--encoding 'Cyrillic (KOI8-R)'", "Caf[00e9] words\r\n\r\n"},
      {"--pages 1-1 --encoding us-ascii", "Caf[00e9] words\r\n\r\n"},
  };
  for (const auto& c : cases) {
    const CommandResult result = run(c.arguments);
    EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.output;
    EXPECT_EQ(result.output, "exported pages 1-1 to " + (scratch_ / "out.txt").string() + "\n") << c.arguments;
    EXPECT_EQ(written(), c.text) << c.arguments;
  }
}

TEST_F(ExportProbe, FailuresNameTheirCodeAndWriteNothing) {
  // Status 1 is a job that failed, status 2 arguments that were refused. The message counts pages
  // from 0: 2-2 is printed as 1, 1 and 2-1 as 1, 0.
  const struct {
    std::string arguments;
    int status;
    std::string output;
  } cases[] = {
      {"--pages 2-2", 1, "error 19: Invalid page range - 1, 1\n"},
      {"--pages 2-1", 1, "error 19: Invalid page range - 1, 0\n"},
      {"--table-box 1,2,3", 2, ""},
      {"--box-only", 2, ""},
      {"--table-box 1,2,3,4 --image-box 1,2,3,4", 2, ""},
      {"--image-box 1,2", 2, ""},
      {"--type TEXT", 2, ""},
      {"--type", 2, ""},
      {"--encoding nonesuch", 2, ""},
  };
  for (const auto& c : cases) {
    const CommandResult result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    // Compares only the start of the output, so the empty texts of the status 2 cases accept
    // whatever is printed.
    EXPECT_EQ(result.output.substr(0, c.output.size()), c.output) << c.arguments;
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "out.txt")) << c.arguments;
  }
}

// A folder of the user's files with names the export writes: the probe
// refuses, names them and leaves the folder as it was; --overwrite lets
// the export replace them.
TEST_F(ExportProbe, FilesThatAreThereStayUnlessOverwriteIsGiven) {
  const std::filesystem::path out = scratch_ / "out";
  std::filesystem::create_directories(out);
  const auto put = [](const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // Both names begin with "in", from in.pdf. They must be names this export writes, or nothing
  // would clash and the refusal would not be tested.
  put(out / "in01.html", "the user's page");
  put(out / "in-BkMrk.html", "the user's bookmarks");
  const std::string command = shellQuote(probeProgram().string()) + " export " + shellQuote(pdf_.string()) + " " +
                              shellQuote(out.string()) + " --type html --pictures --file-per-page --bookmarks";
  CommandResult result = runCommand(command, 60, false);
  EXPECT_EQ(result.status, 1) << result.output;
  // rfind from position 0 can match only at the start of the output.
  EXPECT_EQ(result.output.rfind("error 16: the export would replace files that are there already: '", 0), 0u)
      << result.output;
  EXPECT_NE(result.output.find("in01.html'"), std::string::npos) << result.output;
  EXPECT_EQ(read(out / "in01.html"), "the user's page");
  EXPECT_EQ(read(out / "in-BkMrk.html"), "the user's bookmarks");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u) << "no temporary file is left";
  result = runCommand(command + " --overwrite", 60, false);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(read(out / "in01.html").find("words"), std::string::npos);
}

// The image box as JPEG: a red area of the page comes back red (the
// picture is in colour, as the program's settings start), read by djpeg.
TEST_F(ExportProbe, ImageBoxPicturesAreInColour) {
  if (!programAvailable("djpeg")) GTEST_SKIP() << "needs djpeg";
  // The red rectangle runs from 0,0 to 200,100 and so covers the whole box 20,20,60,60: whichever
  // pixel is read must be red.
  const std::filesystem::path pdf = parsePageBuilder("10 0 R").stream(10, "<< >>", "1 0 0 rg 0 0 200 100 re f").write(scratch_ / "red.pdf");
  const std::filesystem::path jpeg = scratch_ / "box.jpg";
  const CommandResult result = runCommand(shellQuote(probeProgram().string()) + " export " + shellQuote(pdf.string()) + " " +
                                              shellQuote(jpeg.string()) + " --image-box 20,20,60,60",
                                          60, false);
  ASSERT_EQ(result.status, 0) << result.output;
  const CommandResult pnm = runCommand("djpeg -pnm " + shellQuote(jpeg.string()) + " > " + shellQuote((scratch_ / "box.ppm").string()));
  ASSERT_EQ(pnm.status, 0);
  std::ifstream in(scratch_ / "box.ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Exactly one blank parts the header from the pixels. Skipping blanks with >> could swallow
  // pixel bytes that look like blanks.
  in.get();
  ASSERT_EQ(magic, "P6") << "a colour picture";
  std::string pixel(3, '\0');
  in.read(pixel.data(), 3);
  // JPEG is lossy, hence bounds and not 255, 0, 0. Without the cast, a signed char would turn 254
  // into -2.
  EXPECT_GT(static_cast<unsigned char>(pixel[0]), 200);
  EXPECT_LT(static_cast<unsigned char>(pixel[1]), 60);
  EXPECT_LT(static_cast<unsigned char>(pixel[2]), 60);
}

}  // namespace
}  // namespace folvo::test
