/*
 * Assembles PDF files whose cross-references are streams, with object streams, incremental updates
 * and hybrid sections as asked for. The setters only collect bodies and settings by section;
 * build() then writes the sections in order, each linking to the one before through /Prev. Offsets
 * are taken from the length of the output at the moment an object is written, so objects must be
 * appended before the table that lists them.
 */
#include "support/xref_stream_builder.h"

#include "support/encode_helpers.h"
#include "support/pdf_builder.h"

#include <algorithm>
#include <cstdio>

namespace folvo::test {

namespace {

// Where each object of a section lies: in the file at an offset, or in an
// object stream at an index.
struct Place {
  int type;  // 1 in the file, 2 in an object stream
  // The offset for type 1, the number of the object stream for type 2.
  long second;
  // The generation for type 1, the index within the object stream for type 2.
  int third;
};

// Writes each field high byte first in its given width. With widths 1, 2, 1 an object at offset
// 300 becomes 01 01 2C 00. A width of 0 writes nothing, and a value too big for its field keeps
// only its low bytes.
std::string row(const std::array<int, 3>& widths, const Place& place) {
  const unsigned long long values[3] = {static_cast<unsigned long long>(place.type),
                                        static_cast<unsigned long long>(place.second),
                                        static_cast<unsigned long long>(place.third)};
  std::string bytes;
  for (int field = 0; field < 3; ++field)
    for (int k = widths[field] - 1; k >= 0; --k) bytes += static_cast<char>((values[field] >> (8 * k)) & 0xFF);
  return bytes;
}

std::string withLength(const std::string& dict, std::size_t length) {
  std::string head = dict;
  // The last ">>" closes the outermost dictionary, so /Length never lands in a nested one. Without
  // any ">>" it is added at the end.
  const auto close = head.rfind(">>");
  head.insert(close == std::string::npos ? head.size() : close, " /Length " + std::to_string(length) + " ");
  return head;
}

void writeObject(std::string& out, int number, int generation, const std::string& body) {
  out += std::to_string(number) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
}

// A classic table over `places` (objects in object streams listed free).
std::string classicTable(const std::map<int, Place>& places, const std::map<int, int>& generations) {
  std::string table = "xref\n";
  for (const auto& [start, count] : numberRuns(places)) {
    table += std::to_string(start) + " " + std::to_string(count) + "\n";
    for (int number = start; number < start + count; ++number) {
      const Place& place = places.at(number);
      // An object stream has no entry in `generations` and gets 0.
      if (place.type == 1)
        table += xrefTableLine(place.second, generations.count(number) ? generations.at(number) : 0, 'n');
      else
        table += xrefTableLine(0, number == 0 ? 65535 : 0, 'f');
    }
  }
  return table;
}

}  // namespace

XrefStreamBuilder& XrefStreamBuilder::object(int number, const std::string& body, int generation) {
  current().objects[number] = {generation, body};
  return *this;
}

XrefStreamBuilder& XrefStreamBuilder::stream(int number, const std::string& dict, const std::string& data) {
  return object(number, withLength(dict, data.size()) + "\nstream\n" + data + "\nendstream");
}

// The order of calls fixes each object's index within its stream.
XrefStreamBuilder& XrefStreamBuilder::streamed(int stream, int number, const std::string& body) {
  current().objectStreams[stream].emplace_back(number, body);
  return *this;
}

XrefStreamBuilder& XrefStreamBuilder::streamDict(int stream, const std::string& entries) {
  current().streamDicts[stream] = entries;
  return *this;
}

XrefStreamBuilder& XrefStreamBuilder::update(const std::string& trailerEntries) {
  sections_.emplace_back();
  current().trailer = trailerEntries;
  return *this;
}

// Numbers given only as hand-set entries are not counted here.
int XrefStreamBuilder::highestNumber() const {
  int highest = 0;
  for (const Section& section : sections_) {
    for (const auto& [number, entry] : section.objects) highest = std::max(highest, number);
    for (const auto& [stream, objects] : section.objectStreams) {
      highest = std::max(highest, stream);
      for (const auto& [number, body] : objects) highest = std::max(highest, number);
    }
    highest = std::max(highest, section.xrefNumber);
  }
  return highest;
}

long XrefStreamBuilder::writeSection(std::string& out, const Section& section, int xrefNumber, int size,
                                     long prev) const {
  std::map<int, Place> places;
  std::map<int, int> generations;
  for (const auto& [number, entry] : section.objects) {
    // The offset must be noted before writeObject makes the output longer.
    places[number] = {1, static_cast<long>(out.size()), entry.first};
    generations[number] = entry.first;
    writeObject(out, number, entry.first, entry.second);
  }
  for (const auto& [stream, objects] : section.objectStreams) {
    std::string list;
    std::string bodies;
    for (std::size_t k = 0; k < objects.size(); ++k) {
      // Offsets count from /First, the byte after the list and its newline. Objects 5 "<< >>" and
      // 6 "[1]" give the list "5 0 6 6 ", eight bytes, and so /First 9.
      list += std::to_string(objects[k].first) + " " + std::to_string(bodies.size()) + " ";
      bodies += objects[k].second + "\n";
      places[objects[k].first] = {2, stream, static_cast<int>(k)};
    }
    const std::string plain = list + "\n" + bodies;
    // /First and the offsets refer to the plain bytes, while /Length counts the bytes stored.
    const std::string data = deflated_ ? deflate(plain) : plain;
    std::string dict = "<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
                       std::to_string(list.size() + 1) + (deflated_ ? " /Filter /FlateDecode" : "");
    if (section.streamDicts.count(stream)) dict += " " + section.streamDicts.at(stream);
    places[stream] = {1, static_cast<long>(out.size()), 0};
    writeObject(out, stream, 0, withLength(dict + " >>", data.size()) + "\nstream\n" + data + "\nendstream");
  }
  const long xrefOffset = static_cast<long>(out.size());
  // The cross-reference stream lists itself, so its place must be known before the rows are made.
  places[xrefNumber] = {1, xrefOffset, 0};
  // Entries set by hand come after the real places and replace them, which lets a test state a
  // place that differs from the true one.
  for (const auto& [number, given] : section.entries) places[number] = {given.type, given.second, given.third};
  // Only the first section lists object 0, the head of the free list.
  if (prev < 0) places[0] = {0, 0, 0};
  std::string rows;
  std::string index;
  for (const auto& [start, count] : numberRuns(places)) {
    index += std::to_string(start) + " " + std::to_string(count) + " ";
    for (int number = start; number < start + count; ++number)
      rows += row(section.widths, number == 0 ? Place{0, 0, 65535} : places.at(number));
  }
  std::string dict = "<< /Type /XRef /Size " + std::to_string(size) + " /W [" + std::to_string(section.widths[0]) +
                     " " + std::to_string(section.widths[1]) + " " + std::to_string(section.widths[2]) +
                     "] /Index [" + (section.index.empty() ? index : section.index) + "] " + section.trailer;
  // In a hybrid section the classic trailer carries /Prev instead.
  if (prev >= 0 && !section.hybrid) dict += " /Prev " + std::to_string(prev);
  writeObject(out, xrefNumber, 0, withLength(dict + " >>", rows.size()) + "\nstream\n" + rows + "\nendstream");
  if (!section.hybrid) return xrefOffset;
  // The classic table leaves the stream's own object out; /XRefStm leads to it.
  places.erase(xrefNumber);
  const long tableOffset = static_cast<long>(out.size());
  out += classicTable(places, generations) + "trailer\n<< /Size " + std::to_string(size) + " " + section.trailer +
         " /XRefStm " + std::to_string(xrefOffset);
  if (prev >= 0) out += " /Prev " + std::to_string(prev);
  out += " >>\n";
  // The next section's /Prev, or startxref, must point at the classic table, from which the stream
  // is reached.
  return tableOffset;
}

std::string XrefStreamBuilder::build() const {
  std::string out = "%PDF-" + version_ + "\n%\xE2\xE3\xCF\xD3\n";
  // Starting above every number in use keeps the numbers handed out from clashing: with 5 the
  // highest, two sections without a number of their own get 6 and 7, and sizes 7 and 8 unless set.
  int next = highestNumber() + 1;
  // A negative value marks the first section, which has nothing before it.
  long prev = -1;
  for (const Section& section : sections_) {
    const int xrefNumber = section.xrefNumber ? section.xrefNumber : next++;
    const int size = section.size ? section.size : std::max(next, xrefNumber + 1);
    prev = writeSection(out, section, xrefNumber, size, prev);
  }
  return out + "startxref\n" + std::to_string(prev) + "\n%%EOF\n";
}

}  // namespace folvo::test
