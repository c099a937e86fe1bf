// fvprobe export --preset: a job with the settings of an Export As format.
#include <gtest/gtest.h>

#include <string>

#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

TEST(ExportPresetProbe, PresetsRunOrNameWhatIsMissing) {
  if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  const auto scratch = scratchDir("ExportPresetProbe");
  const auto pdf = parsePageBuilder("10 0 R",
                                    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                    "/Encoding /WinAnsiEncoding >> >> >>")
                       .stream(10, "<< >>", "BT /F1 10 Tf 10 50 Td (preset words) Tj ET")
                       .write(scratch / "in.pdf");
  // Names with spaces carry their own shell quotes because the command line takes them unchanged.
  // Case does not matter, as 'plain text' shows, and an unknown preset ends with status 2.
  const struct {
    std::string preset;
    int status;
    std::string output;
  } cases[] = {
      {"'Plain Text'", 0, "exported pages 1-1 to "},
      {"'plain text'", 0, "exported pages 1-1 to "},
      {"'HTML 3'", 0, "exported pages 1-1 to "},
      {"RTF", 0, "exported pages 1-1 to "},
      {"'Full Page JPEG'", 0, "exported pages 1-1 to "},
      {"'HTML 5'", 2, ""},
  };
  for (const auto& c : cases) {
    const auto out = scratch / "out.txt";
    const CommandResult result = runCommand(shellQuote(probeProgram().string()) + " export " +
                                                shellQuote(pdf.string()) + " " + shellQuote(out.string()) +
                                                " --preset " + c.preset,
                                            60, false);
    EXPECT_EQ(result.status, c.status) << c.preset << ": " << result.output;
    // Only the expected beginning is compared, as the rest of the message depends on the scratch
    // path. An empty expectation therefore accepts whatever is printed.
    EXPECT_EQ(result.output.substr(0, c.output.size()), c.output) << c.preset;
    // For this preset the output path becomes a folder, although it is called out.txt, so it must
    // not be read as a file.
    const bool pictures = c.preset.find("Full Page") != std::string::npos;
    EXPECT_EQ(std::filesystem::exists(out), c.status == 0) << c.preset;
    if (pictures) {
      // The output is a folder of one picture a page.
      EXPECT_TRUE(std::filesystem::exists(out / "in01-00.jpg")) << c.preset;
    } else if (c.preset == "RTF") {
      // rfind with position 0 can match only at the very start, so this tests for a prefix.
      EXPECT_EQ(readFile(out).rfind("{\\rtf1\\ansi", 0), 0u) << readFile(out);
      EXPECT_NE(readFile(out).find("preset words"), std::string::npos) << readFile(out);
    } else if (c.status == 0 && c.preset.find("HTML") == std::string::npos) {
      // Plain text is compared whole: the line, its CRLF and one empty line after it.
      EXPECT_EQ(readFile(out), "preset words\r\n\r\n") << c.preset;
    } else if (c.status == 0) {
      EXPECT_NE(readFile(out).find("<P>preset words</P>"), std::string::npos) << readFile(out);
    }
    // The cases share one path, which may be a file, a folder or nothing. Without this removal the
    // refused 'HTML 5' would find the output of the case before it and fail the existence check.
    std::filesystem::remove_all(out);
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace folvo::test
