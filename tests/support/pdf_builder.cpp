/*
 * Turns recorded object text into the bytes of a PDF. The object, stream and update calls only
 * store text in the current section; build lays it all out, because an offset is known only once
 * the bytes before it are written. The first section and then each update pass through
 * writeSection, which appends to one shared string and returns the table offset that the next
 * section names as /Prev.
 */
#include "support/pdf_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace folvo::test {

PdfBuilder& PdfBuilder::object(int number, const std::string& body, int generation) {
  // A number given twice in one section keeps the later body; after update() it gets a second
  // copy, and the earlier one stays in the file.
  current().objects[number] = {generation, body};
  return *this;
}

PdfBuilder& PdfBuilder::stream(int number, const std::string& dict, const std::string& data, int generation) {
  std::string head = dict;
  // The last ">>" closes the outermost dictionary, so /Length lands there even when others are
  // nested inside.
  auto close = head.rfind(">>");
  head.insert(close == std::string::npos ? head.size() : close, " /Length " + std::to_string(data.size()) + " ");
  return object(number, head + "\nstream\n" + data + "\nendstream", generation);
}

PdfBuilder& PdfBuilder::update(const std::string& trailerEntries) {
  updates_.push_back(Section{{}, trailerEntries, {}});
  return *this;
}

std::string xrefTableLine(long offset, int generation, char type) {
  char line[32];
  // Readers seek by entry, so each must take exactly 20 bytes: 10 + 1 + 5 + 1 + 1, then a space
  // and a newline.
  std::snprintf(line, sizeof line, "%010ld %05d %c \n", offset, generation, type);
  return line;
}

namespace {

// One section: its objects, a table with one subsection per run of numbers,
// and the trailer. Returns the table's offset.
long writeSection(std::string& out, const std::map<int, std::pair<int, std::string>>& objects,
                  const std::map<int, int>& freed, const std::string& trailer, int size, long prev, bool withTable,
                  bool first) {
  std::map<int, long> offsets;
  // -1 marks a free entry. Objects are entered afterwards and overwrite it, so a number both freed
  // and defined is listed as in use.
  for (const auto& [number, generation] : freed) offsets[number] = -1;
  for (const auto& [number, entry] : objects) {
    offsets[number] = static_cast<long>(out.size());
    out += std::to_string(number) + " " + std::to_string(entry.first) + " obj\n" + entry.second + "\nendobj\n";
  }
  long tableOffset = static_cast<long>(out.size());
  if (withTable) {
    out += "xref\n";
    if (first) offsets.emplace(0, -1);
    // Keys 0, 1, 2, 3 and 10 give the subsections "0 4" and "10 1".
    for (const auto& [start, count] : numberRuns(offsets)) {
      out += std::to_string(start) + " " + std::to_string(count) + "\n";
      for (int number = start; number < start + count; ++number) {
        if (number == 0) out += xrefTableLine(0, 65535, 'f');
        else if (offsets.at(number) < 0) out += xrefTableLine(0, freed.at(number), 'f');
        else out += xrefTableLine(offsets.at(number), objects.at(number).first, 'n');
      }
    }
  }
  out += "trailer\n<< /Size " + std::to_string(size) + " " + trailer;
  if (prev >= 0) out += " /Prev " + std::to_string(prev);
  out += " >>\n";
  return tableOffset;
}

}  // namespace

std::string PdfBuilder::build() const {
  // /Size is the highest object number plus one, taken over the updates too, so every trailer
  // carries the same value.
  int size = 1;
  for (const auto& [number, entry] : first_.objects) size = std::max(size, number + 1);
  for (const auto& section : updates_)
    for (const auto& [number, entry] : section.objects) size = std::max(size, number + 1);

  // Offsets count from the header, as readers expect, so the prefix goes on last.
  std::string doc = "%PDF-" + version_ + "\n%\xE2\xE3\xCF\xD3\n";
  long table = writeSection(doc, first_.objects, first_.freed, trailer_, size, -1, !withoutXref_, true);
  for (const auto& section : updates_)
    table = writeSection(doc, section.objects, section.freed, section.trailer, size, table, !withoutXref_, false);
  long startxref = forcedStartxref_ >= 0 ? forcedStartxref_ : table;
  return prefix_ + doc + "startxref\n" + std::to_string(startxref) + "\n%%EOF\n";
}

std::filesystem::path PdfBuilder::write(const std::filesystem::path& path) const {
  std::ofstream file(path, std::ios::binary);
  file << build();
  return path;
}

}  // namespace folvo::test
