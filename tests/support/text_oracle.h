#pragma once
// poppler's pdftotext as an oracle for text: the words of pages with their
// boxes, as `pdftotext -raw -bbox` lists them in content-stream order.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folvo::test {

// A word in the displayed page's frame: points from the top-left corner of
// the page, y growing downwards.
struct OracleWord {
  std::string text;  // UTF-8
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

using OraclePage = std::vector<OracleWord>;

// The words of pages `first` through `last` (1-based) of `pdf`, one entry
// per page; nullopt when pdftotext fails or takes more than a few seconds.
std::optional<std::vector<OraclePage>> pdftotextWords(const std::filesystem::path& pdf, int first, int last);

// The pages of pdftotext's -bbox output (XHTML with <page> and <word> elements).
std::vector<OraclePage> parseBBoxPages(const std::string& xhtml);

}  // namespace folvo::test
