// Stream objects of the corpus files decode to the bytes qpdf decodes them to.
// Objects are loaded from the offsets qpdf reports, so this needs no
// cross-reference reader of ours.
#include <gtest/gtest.h>

#include "support/pdf_oracle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/filters/stream.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/file_io.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// Streams compared per file, in object-number order: enough to meet every
// filter and producer of the corpus, few enough for a quick run.
constexpr std::size_t kStreamsPerFile = 40;

struct Location {
  int generation;
  long offset;
};

// Object number -> where qpdf found it, for objects outside object streams.
std::map<int, Location> objectOffsets(const std::filesystem::path& file) {
  std::istringstream lines(runCommand("qpdf --show-xref " + shellQuote(file.string())).output);
  std::map<int, Location> offsets;
  for (std::string line; std::getline(lines, line);) {
    int number = 0, generation = 0;
    long offset = 0;
    if (std::sscanf(line.c_str(), "%d/%d: uncompressed; offset = %ld", &number, &generation, &offset) == 3)
      offsets[number] = {generation, offset};
  }
  return offsets;
}

struct QpdfObject {
  bool isStream = false;
  bool decoded = false;  // qpdf removed the filters: its data file holds decoded bytes
  std::string dataFile;
};

// The objects of qpdf's JSON output, read just far enough for this test.
std::map<int, QpdfObject> qpdfObjects(const std::string& json) {
  std::map<int, QpdfObject> objects;
  const std::string marker = "\"obj:";
  for (std::size_t at = json.find(marker); at != std::string::npos;) {
    std::size_t next = json.find(marker, at + 1);
    std::string body = json.substr(at, next == std::string::npos ? std::string::npos : next - at);
    QpdfObject object;
    int number = std::atoi(body.c_str() + marker.size());
    std::size_t data = body.find("\"datafile\": \"");
    if (body.find("\"stream\": {") != std::string::npos && data != std::string::npos) {
      object.isStream = true;
      data += 13;
      object.dataFile = body.substr(data, body.find('"', data) - data);
      object.decoded = body.find("\"/Filter\":") == std::string::npos;
    }
    objects[number] = object;
    at = next;
  }
  return objects;
}

// A repaired length runs to the end of the "endstream" line, so data without
// a filter of its own ends with that keyword.
bool differsByRepairedEnd(const std::string& ours, const std::string& theirs) {
  if (ours.size() <= theirs.size() || ours.compare(0, theirs.size(), theirs) != 0) return false;
  std::string rest = ours.substr(theirs.size());
  std::size_t keyword = rest.find("endstream");
  return keyword != std::string::npos && rest.find_first_not_of(" \t\r\n\f") == keyword &&
         rest.find_first_not_of(" \t\r\n\f", keyword + 9) == std::string::npos;
}

// Files whose data the two readers decode differently by design.
bool knownDifference(const std::filesystem::path& file) {
  // PNG rows whose filter type is above 4: the row's first byte becomes 0
  // here, qpdf passes the row unchanged.
  return file.filename() == "png-filters-1-column.pdf";
}

// A load failure that is the documented answer to what the stream holds.
bool documentedRefusal(const char* message) {
  const std::string text = message;
  return text.rfind("Unknown filter for stream", 0) == 0 || text == "stream:Filter elements must be names";
}

// Everything the stream decodes to.
std::string readStream(FPStream* stream) {
  std::string out;
  std::vector<char> buffer(65536);
  for (long n; (n = fpStreamRead(stream, buffer.data(), static_cast<long>(buffer.size()))) > 0;)
    out.append(buffer.data(), static_cast<std::size_t>(n));
  fpStreamClose(stream);
  return out;
}

TEST(StreamCorpus, DecodedStreamsMatchQpdf) {
  const std::filesystem::path corpus = corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus on this machine";
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf is not installed";
  folvo::EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  const std::filesystem::path scratch = scratchDir("stream_corpus");
  std::vector<std::string> faults;
  int compared = 0, loaded = 0;
  for (const folvo::test::CorpusFile& corpusFile : folvo::test::classicPlainFiles()) {
    const std::filesystem::path file = corpusFile.full();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    int status = runCommand("qpdf --json=2 --json-key=qpdf --decode-level=specialized --json-stream-data=file "
                            "--json-stream-prefix=" + shellQuote((scratch / "s").string()) + " " +
                            shellQuote(file.string()) + " " + shellQuote((scratch / "out.json").string()))
                     .status;
    if (status != 0 && status != 3) continue;  // qpdf could not read it either (3: warnings only)
    const std::map<int, QpdfObject> objects = qpdfObjects(readFile(scratch / "out.json"));
    const std::map<int, Location> offsets = objectOffsets(file);

    folvo::DocPtr doc(fpDocAllocate());
    ASSERT_NE(doc, nullptr);
    FPFeed* feed = fpFileFeedCreate(file.c_str(), 0, -1);
    ASSERT_NE(feed, nullptr) << file;
    fpDocSetFileFeed(doc.get(), feed);
    auto load = [&](int number) {
      const Location& where = offsets.at(number);
      return fpDocLoadObjAt(doc.get(), fpObjKeyMake(number, where.generation), doc->mainChain, where.offset);
    };
    // Objects that streams refer to (lengths, parameters) are loaded first:
    // there is no cross-reference to find them by.
    for (const auto& [number, object] : objects)
      if (!object.isStream && offsets.count(number)) load(number);

    std::size_t taken = 0;
    for (const auto& [number, object] : objects) {
      if (!object.isStream || !offsets.count(number)) continue;
      if (taken++ == kStreamsPerFile) break;
      trvClearError();
      FPObj* loadedObject = load(number);
      const std::string where = file.filename().string() + " object " + std::to_string(number);
      if (!loadedObject) {
        // Damaged files may hold streams that cannot be read (the offsets
        // qpdf reports for them may even point elsewhere).
        if (corpusFile.check == "ok" && !documentedRefusal(trvGetErrorMsg()))
          faults.push_back(where + ": " + trvGetErrorMsg());
        continue;
      }
      ++loaded;
      FPStream* stream = fpObjGetStream(loadedObject);
      // Images qpdf leaves encoded are decoded for what the decoders make of
      // them; a decoder may refuse a coding it does not support.
      std::string ours = stream ? readStream(stream) : std::string();
      if (!object.decoded) continue;
      ++compared;
      if (!stream) {
        faults.push_back(where + ": " + trvGetErrorMsg());
        continue;
      }
      std::string theirs = readFile(object.dataFile);
      if (ours != theirs && !differsByRepairedEnd(ours, theirs) && !knownDifference(file)) {
        std::size_t at = 0;
        while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at]) ++at;
        faults.push_back(where + ": " + std::to_string(ours.size()) + " bytes, qpdf " +
                         std::to_string(theirs.size()) + ", first difference at " + std::to_string(at));
      }
    }
  }
  std::filesystem::remove_all(scratch);
  std::string report;
  for (std::size_t i = 0; i < faults.size() && i < 400; ++i) report += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, " << loaded << " loaded, " << compared
                              << " compared:\n" << report;
  EXPECT_GT(compared, 1000);
}

}  // namespace
