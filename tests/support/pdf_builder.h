#pragma once
// Hand-made PDF fixtures: a test lists its objects as text and the builder
// writes the header, the objects, a cross-reference table with the right
// offsets and the trailer, so each fixture is a few readable lines. Faults
// (a wrong startxref, a missing table, an incremental update) are options.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace folvo::test {

// The runs of consecutive numbers among the keys of `numbered`, as {first
// number, count}: the subsections of a table, the ranges of an /Index.
template <class Value>
std::vector<std::pair<int, int>> numberRuns(const std::map<int, Value>& numbered) {
  std::vector<std::pair<int, int>> runs;
  for (const auto& [number, value] : numbered) {
    if (!runs.empty() && runs.back().first + runs.back().second == number)
      ++runs.back().second;
    else
      runs.emplace_back(number, 1);
  }
  return runs;
}

// One entry line of a classic cross-reference table.
std::string xrefTableLine(long offset, int generation, char type);

class PdfBuilder {
 public:
  explicit PdfBuilder(std::string version = "1.4") : version_(std::move(version)) {}

  // Object `number` generation `generation` with the text between "obj" and
  // "endobj". A stream's data follows with "stream"/"endstream" and an exact /Length
  // added to its dictionary text (which must not hold a /Length already).
  PdfBuilder& object(int number, const std::string& body, int generation = 0);
  PdfBuilder& stream(int number, const std::string& dict, const std::string& data, int generation = 0);

  // Lists `number` as a free entry with `generation` in the current section's
  // table (its link is 0); a number defined in the section is not affected.
  PdfBuilder& freeEntry(int number, int generation) {
    current().freed[number] = generation;
    return *this;
  }

  // Extra trailer entries, e.g. "/Root 1 0 R /Info 5 0 R"; /Size is added.
  PdfBuilder& trailer(const std::string& entries) { trailer_ = entries; return *this; }

  // Bytes written before "%PDF-" (junk some producers put first).
  PdfBuilder& prefix(const std::string& bytes) { prefix_ = bytes; return *this; }

  // Starts an incremental update: objects added after this call form a second
  // section whose trailer has /Prev pointing at the first.
  PdfBuilder& update(const std::string& trailerEntries);

  // Writes the cross-reference offset given here instead of the real one.
  PdfBuilder& startxref(long offset) { forcedStartxref_ = offset; return *this; }

  // Leaves the cross-reference table out (startxref then points at garbage).
  PdfBuilder& withoutXref() { withoutXref_ = true; return *this; }

  std::string build() const;
  std::filesystem::path write(const std::filesystem::path& path) const;

 private:
  struct Section {
    std::map<int, std::pair<int, std::string>> objects;  // number -> (generation, text)
    std::string trailer;
    std::map<int, int> freed;  // number -> generation of free entries
  };
  std::string version_;
  std::string prefix_;
  std::string trailer_;
  std::vector<Section> updates_;
  Section first_;
  long forcedStartxref_ = -1;
  bool withoutXref_ = false;

  Section& current() { return updates_.empty() ? first_ : updates_.back(); }
};

// Catalog 1, page tree 2, page 3 with MediaBox [0 0 200 100], /Resources 4
// (`resources`) and the `contents` entry text (empty: none); streams and
// other objects from 10 on are the caller's.
inline PdfBuilder parsePageBuilder(const std::string& contents, const std::string& resources = "<< >>") {
  PdfBuilder builder;
  std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R";
  if (!contents.empty()) page += " /Contents " + contents;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, page + " >>")
      .object(4, resources)
      .trailer("/Root 1 0 R");
  return builder;
}

// Letter-sized pages, one a content stream of `contents`, with Helvetica
// (WinAnsi) as /F1: catalog 1, page tree 2, resources 3, pages from 10.
inline void writeHelveticaPages(const std::string& path, const std::vector<std::string>& contents) {
  PdfBuilder builder;
  std::string kids;
  for (size_t i = 0; i < contents.size(); ++i) {
    const int page = 10 + 2 * static_cast<int>(i);
    kids += std::to_string(page) + " 0 R ";
    builder.object(page, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
    builder.stream(page + 1, "<< >>", contents[i]);
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) +
                     " /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
      .trailer("/Root 1 0 R");
  builder.write(path);
}

}  // namespace folvo::test
