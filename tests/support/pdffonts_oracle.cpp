#include "support/pdffonts_oracle.h"

#include <sstream>

#include "support/shell.h"

namespace folvo::test {

namespace {

std::string trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Lines are "%-36s %-17s %-16s %-3s %-3s %-3s %6d %2d": a long name pushes
// the rest right, so the fields are read from the end of the line. A direct
// font has "[none]" for its object.
bool parseRow(const std::string& line, PdffontsRow* row) {
  constexpr std::size_t kTail = 22, kEncoding = 17, kType = 18;
  if (line.size() < kTail + kEncoding + kType) return false;
  std::istringstream tail(line.substr(line.size() - kTail));
  std::string emb, sub, uni, number;
  if (!(tail >> emb >> sub >> uni >> number)) return false;
  if (number == "[none]") {
    row->number = row->generation = 0;
  } else if (!(std::istringstream(number) >> row->number) || !(tail >> row->generation)) {
    return false;
  }
  row->embedded = emb == "yes";
  row->subset = sub == "yes";
  row->toUnicode = uni == "yes";
  row->encoding = trim(line.substr(line.size() - kTail - kEncoding, kEncoding));
  row->type = trim(line.substr(line.size() - kTail - kEncoding - kType, kType));
  row->name = trim(line.substr(0, line.size() - kTail - kEncoding - kType));
  return true;
}

}  // namespace

std::optional<std::vector<PdffontsRow>> runPdffonts(const std::filesystem::path& pdf) {
  CommandResult result = runCommand("pdffonts " + shellQuote(pdf.string()), 5);
  if (result.status != 0) return std::nullopt;
  std::vector<PdffontsRow> rows;
  std::istringstream lines(result.output);
  std::string line;
  for (int head = 0; head < 2 && std::getline(lines, line); ++head) {
  }
  while (std::getline(lines, line)) {
    PdffontsRow row;
    if (parseRow(line, &row)) rows.push_back(row);
  }
  return rows;
}

}  // namespace folvo::test
