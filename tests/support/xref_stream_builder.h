#pragma once
// Hand-made PDF 1.5 fixtures: objects in the file and inside object streams,
// listed by cross-reference streams (or by a classic table whose trailer
// names a cross-reference stream, as hybrid files do). Offsets, object
// stream lists and the binary rows are computed; a fault is made by
// replacing text of the built file, or by the options below.
#include <array>
#include <map>
#include <string>
#include <vector>

namespace folvo::test {

class XrefStreamBuilder {
 public:
  explicit XrefStreamBuilder(std::string version = "1.5") : version_(std::move(version)) { sections_.emplace_back(); }

  // Object `number` in the file, the text between "obj" and "endobj".
  XrefStreamBuilder& object(int number, const std::string& body, int generation = 0);
  // A stream object in the file; /Length is added to `dict`.
  XrefStreamBuilder& stream(int number, const std::string& dict, const std::string& data);
  // Object `number` (its value's text) inside object stream `stream`, which
  // is written in the same section with /N, /First and its list.
  XrefStreamBuilder& streamed(int stream, int number, const std::string& body);
  // More entries of object stream `stream`'s dictionary, written after the
  // computed ones (a later /N or /First stands for a damaged one).
  XrefStreamBuilder& streamDict(int stream, const std::string& entries);

  // Lists `number` in the current section's cross-reference stream with the
  // row of `type` (0 free, 1 in the file, 2 in an object stream) and these
  // fields, whatever the section holds.
  XrefStreamBuilder& entry(int number, int type, long second, int third) {
    current().entries[number] = {type, second, third};
    return *this;
  }

  // The current section's cross-reference stream: its number (default: one
  // past the highest number of the file), field widths, /Index text (empty:
  // computed), and entries of its dictionary besides /Type, /Size, /W,
  // /Index, /Prev and /Length (e.g. "/Root 1 0 R").
  XrefStreamBuilder& xrefNumber(int number) { current().xrefNumber = number; return *this; }
  XrefStreamBuilder& widths(std::array<int, 3> widths) { current().widths = widths; return *this; }
  XrefStreamBuilder& index(const std::string& text) { current().index = text; return *this; }
  XrefStreamBuilder& trailer(const std::string& entries) { current().trailer = entries; return *this; }
  // /Size of the current section (default: one past the highest number).
  XrefStreamBuilder& size(int size) { current().size = size; return *this; }

  // Object streams are written through /FlateDecode (a stream of objects
  // padded far apart is then small in the file).
  XrefStreamBuilder& deflated() { deflated_ = true; return *this; }

  // The current section becomes a classic table of the objects in the file
  // (those in object streams listed free) whose trailer names the
  // cross-reference stream with /XRefStm.
  XrefStreamBuilder& hybrid() { current().hybrid = true; return *this; }

  // Starts an incremental update: objects added after this call form a new
  // section whose /Prev points at the one before.
  XrefStreamBuilder& update(const std::string& trailerEntries);

  std::string build() const;

 private:
  struct Section {
    std::map<int, std::pair<int, std::string>> objects;     // number -> (generation, text)
    std::map<int, std::vector<std::pair<int, std::string>>> objectStreams;  // stream -> its objects
    std::map<int, std::string> streamDicts;
    struct Row {
      int type;
      long second;
      int third;
    };
    std::map<int, Row> entries;  // rows given by the test
    int xrefNumber = 0;
    std::array<int, 3> widths = {1, 4, 2};
    std::string index;
    std::string trailer;
    int size = 0;
    bool hybrid = false;
  };
  std::string version_;
  std::vector<Section> sections_;
  bool deflated_ = false;

  Section& current() { return sections_.back(); }
  int highestNumber() const;
  long writeSection(std::string& out, const Section& section, int xrefNumber, int size, long prev) const;
};

}  // namespace folvo::test
