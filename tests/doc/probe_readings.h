#pragma once
// What the probe and the independent readers say of a file, for tests that
// compare two forms of one document (classic and modern, whole and cut):
// the probe's pages, fonts and other commands, and pdftotext's text.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// The page lines of `fvprobe info`: its pages and their boxes.
inline std::optional<std::string> pageLines(const std::filesystem::path& pdf, const std::string& password) {
  const auto info = probeOutput("info", pdf, password);
  if (!info) return info;
  std::istringstream lines(*info);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("page", 0) == 0) kept += line + "\n";
  return kept;
}

// `fvprobe fonts` without the object numbers (writers renumber), sorted.
inline std::optional<std::vector<std::string>> fontLines(const std::filesystem::path& pdf,
                                                         const std::string& password) {
  const auto fonts = probeOutput("fonts", pdf, password);
  if (!fonts) return std::nullopt;
  std::istringstream lines(*fonts);
  std::vector<std::string> kept;
  for (std::string line; std::getline(lines, line);) {
    int number = 0, generation = 0, consumed = 0;
    if (std::sscanf(line.c_str(), "%d %d %n", &number, &generation, &consumed) >= 2) line = line.substr(consumed);
    kept.push_back(line);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// pdftotext's text of the whole file, nullopt when it fails (20 seconds at most).
inline std::optional<std::string> pdfText(const std::filesystem::path& pdf, const std::string& password) {
  return toolOutput(
      "timeout 20 pdftotext -q -upw " + shellQuote(password) + " " + shellQuote(pdf.string()) + " -", 30);
}

}  // namespace folvo::test
