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

}  // namespace folvo::test
