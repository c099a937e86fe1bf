#pragma once
// What the probe and the independent readers say of a file, for tests that
// compare two forms of one document (classic and modern, whole and cut):
// the probe's pages, fonts and other commands, and pdftotext's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {

// The standard output of `command`, nullopt when it fails.
inline std::optional<std::string> toolOutput(const std::string& command, int seconds = 60) {
  CommandResult result = runCommand(command, seconds, false);
  if (result.status != 0) return std::nullopt;
  return result.output;
}

inline std::string passwordArgument(const std::string& password) {
  return password.empty() ? "" : " --password " + shellQuote(password);
}

// What the probe says of a file: its command's output, nullopt when it fails.
inline std::optional<std::string> probeOutput(const std::string& command, const std::filesystem::path& pdf,
                                              const std::string& password, const std::string& more = "") {
  return toolOutput(shellQuote(probeProgram().string()) + " " + command + " " + shellQuote(pdf.string()) + more +
                passwordArgument(password));
}

// The page lines of `fvprobe info`'s output: its pages and their boxes.
inline std::string pageLinesOf(const std::string& info) {
  std::istringstream lines(info);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("page", 0) == 0) kept += line + "\n";
  return kept;
}

// The lines of a `fvprobe fonts` list without the object numbers (writers
// renumber), sorted.
inline std::vector<std::string> sortedFontLines(const std::string& fonts) {
  std::istringstream lines(fonts);
  std::vector<std::string> kept;
  for (std::string line; std::getline(lines, line);) {
    int number = 0, generation = 0, consumed = 0;
    if (std::sscanf(line.c_str(), "%d %d %n", &number, &generation, &consumed) >= 2) line = line.substr(consumed);
    kept.push_back(line);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// What the probe shows of one form of a document, read once and compared
// with the other forms: its pages, its font list as printed, its outline,
// and the picture of its first page when one was asked for.
struct ProbeReading {
  std::optional<std::string> pages;
  std::optional<std::string> fontList;
  std::optional<std::string> outline;
  std::optional<std::string> firstPage;  // PNG bytes; nullopt when not drawn or the drawing failed

  std::optional<std::vector<std::string>> fonts() const {
    if (!fontList) return std::nullopt;
    return sortedFontLines(*fontList);
  }
};

// The probe's reading of `pdf`, its commands run in one process; its first
// page is drawn into `png` unless that is empty.
inline ProbeReading probeReading(const std::filesystem::path& pdf, const std::string& password,
                                 const std::filesystem::path& png = {}) {
  const std::filesystem::path dir = scratchDir("probe-reading");
  std::string more = password.empty() ? "" : "\t--password\t" + password;
  std::ofstream list(dir / "list");
  for (const char* command : {"info", "fonts", "outline"})
    list << (dir / command).string() << '\t' << command << '\t' << pdf.string() << more << '\n';
  if (!png.empty()) list << (dir / "render").string() << "\trender\t" << pdf.string() << "\t1\t" << png.string() << more << '\n';
  list.close();
  // The batch reports each command as it ends: one that fails or stops
  // the batch leaves those before it as they were.
  const std::string ran =
      "\n" + runCommand(shellQuote(probeProgram().string()) + " batch " + shellQuote((dir / "list").string()),
                        60 * 4, false).output;
  auto output = [&](const std::string& command) -> std::optional<std::string> {
    if (ran.find("\n0\t" + (dir / command).string() + "\n") == std::string::npos) return std::nullopt;
    return readFile(dir / command);
  };
  ProbeReading reading;
  if (auto info = output("info")) reading.pages = pageLinesOf(*info);
  reading.fontList = output("fonts");
  reading.outline = output("outline");
  if (!png.empty() && output("render")) reading.firstPage = readFile(png);
  std::filesystem::remove_all(dir);
  return reading;
}

// `reading` shows what `measure` shows: pages, fonts, the outline (unless
// `outline` is false) and, when the measure's first page was drawn, the
// same picture of it.
inline void expectReadsAs(const ProbeReading& reading, const ProbeReading& measure, bool outline = true) {
  EXPECT_EQ(reading.pages, measure.pages);
  EXPECT_EQ(reading.fonts(), measure.fonts());
  if (outline) {
    EXPECT_EQ(reading.outline, measure.outline);
  }
  if (!measure.firstPage) return;  // a page our renderer cannot draw has its own tests
  EXPECT_TRUE(reading.firstPage.has_value()) << "the first page was not drawn";
  EXPECT_TRUE(reading.firstPage == measure.firstPage) << "the first pages differ";
}

// pdftotext's text of the whole file, nullopt when it fails (20 seconds at most).
inline std::optional<std::string> pdfText(const std::filesystem::path& pdf, const std::string& password) {
  return toolOutput(
      "timeout 20 pdftotext -q -upw " + shellQuote(password) + " " + shellQuote(pdf.string()) + " -", 30);
}

}  // namespace folvo::test
