// Palm document databases read back by the reader of palm_reader.h (its
// decompression checked first against a hand-made stream): the header and
// record list as the format states them, records of 4,096 text bytes, the
// text cleaned for the viewers, titles cut to the name field, and the
// export's text equal to the plain-text export of the same pages and
// holding pdftotext's words in order.
#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_job_fixture.h"
#include "export/job/word_order.h"
#include "export/palm/palm_compress.h"
#include "export/palm/palm_doc.h"
#include "palm_reader.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

std::string compressed(const std::string& text) {
  return palmDocCompress(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(PalmDecompress, ReadsAHandMadeStream) {
  // "The" literally, " c" as one byte, "at", a reference 7 back of 3 bytes,
  // two literal bytes behind 0x02, a zero; then "a" and a reference 1 back
  // of 10 bytes, which copies what it writes.
  const std::string stream("The\xE3" "at\x80\x38\x02\x01\xFF\x00" "a\x80\x0F", 15);
  EXPECT_EQ(palmDecompress(stream), std::string("The catThe\x01\xFF\x00" "aaaaaaaaaaa", 24));
  for (const std::string& broken : {std::string("\x03" "ab"), std::string("\x80"), std::string("ab\x80\x18")})
    EXPECT_FALSE(palmDecompress(broken)) << broken;
}

TEST(PalmCompress, RoundTripsEveryKindOfByte) {
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  std::string random;
  std::mt19937 generator(7);
  for (int i = 0; i < 4096; ++i) random += static_cast<char>(generator() & 0xFF);
  std::string prose;
  while (prose.size() < 4096) prose += "The quick brown fox jumps over the lazy dog; the dog sleeps on. ";
  prose.resize(4096);
  const std::string cases[] = {"",
                               "a",
                               allBytes,
                               allBytes + allBytes,
                               " \x40 \x7F \x3F \x80 \xC1 end ",
                               std::string(4096, 'z'),
                               std::string(300, ' ') + "x",
                               "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x01\x02\x03\x04\x05\x06\x07\x08\x80\x81",
                               random,
                               prose};
  for (const std::string& text : cases) {
    const std::string packed = compressed(text);
    EXPECT_EQ(palmDecompress(packed), text) << text.size() << " bytes";
  }
  EXPECT_LT(compressed(prose).size(), prose.size() / 3);
  EXPECT_LT(compressed(std::string(300, ' ') + "x").size(), 80u);
}

class PalmDocTest : public ExportJobTest {
 protected:
  PalmDatabase convert(const std::string& text, const char* title = "Title") {
    writeFile(scratch_ / "in.txt", text);
    EXPECT_EQ(writePalmDoc(title, (scratch_ / "in.txt").c_str(), (scratch_ / "out.pdb").c_str()), 0) << trvGetErrorMsg();
    return readPalmDatabase(readFile(scratch_ / "out.pdb"));
  }
};

TEST_F(PalmDocTest, HeaderAndRecordsFollowTheFormat) {
  const struct {
    std::size_t length;
    unsigned records;
  } cases[] = {{0, 0}, {1, 1}, {4096, 1}, {4097, 2}, {3 * 4096 + 5, 4}};
  for (const auto& c : cases) {
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
    const PalmDatabase db = convert(text);
    ASSERT_EQ(db.error, "") << c.length;
    EXPECT_EQ(db.name, "Title");
    EXPECT_EQ(db.type, "TEXt");
    EXPECT_EQ(db.creator, "REAd");
    EXPECT_EQ(db.created, "\x06\xD1\x44\xAE");
    EXPECT_EQ(db.modified, "\x06\xD1\x44\xAE");
    ASSERT_EQ(db.entries.size(), c.records + 1) << c.length;
    EXPECT_EQ(db.entries[0].offset, 86 + 8 * c.records);
    for (std::size_t i = 0; i < db.entries.size(); ++i) {
      EXPECT_EQ(db.entries[i].attributes, 0x40u);
      EXPECT_EQ(db.entries[i].uniqueId, 0x6F8000u + i);
    }
    EXPECT_EQ(db.compression, 2u);
    EXPECT_EQ(db.recordCount, c.records);
    EXPECT_EQ(db.recordSize, 4096u);
    EXPECT_EQ(db.textLength, c.length);
    EXPECT_EQ(db.text, text);
    for (std::size_t i = 0; i + 1 < db.records.size(); ++i) EXPECT_EQ(db.records[i].size(), 4096u);
  }
}

TEST_F(PalmDocTest, TextIsCleanedForTheViewer) {
  PalmDatabase db = convert(std::string("a\r\nb\rc\fd\x01" "e\x00" "f\tg\r", 16));
  EXPECT_EQ(db.text, "a\nb\nc\ndef\tg\n");
  EXPECT_EQ(db.textLength, db.text.size());
  // A CR LF pair split by the records' boundary is still one line end.
  db = convert(std::string(4095, 'x') + "\r\ny");
  ASSERT_EQ(db.records.size(), 2u);
  EXPECT_EQ(db.records[0], std::string(4095, 'x') + "\n");
  EXPECT_EQ(db.records[1], "y");
  EXPECT_EQ(db.textLength, 4097u);
}

TEST_F(PalmDocTest, LongTitlesAreCutToTheNameField) {
  const std::string forty(40, 'T'), thirtyOne(31, 'U');
  EXPECT_EQ(convert("x", forty.c_str()).nameField, std::string(28, 'T') + "..." + std::string(1, '\0'));
  EXPECT_EQ(convert("x", thirtyOne.c_str()).nameField, thirtyOne + std::string(1, '\0'));
  EXPECT_EQ(convert("x", "").name, "");
}

// A text the 16-bit record count cannot hold is refused, not cut.
TEST(PalmRecords, CountedUpToTheFormatsLimit) {
  std::size_t records = 1;
  EXPECT_EQ(palmRecordCount(0, &records), 0);
  EXPECT_EQ(records, 0u);
  EXPECT_EQ(palmRecordCount(4097, &records), 0);
  EXPECT_EQ(records, 2u);
  EXPECT_EQ(palmRecordCount(65534 * kPalmRecordSize, &records), 0);
  EXPECT_EQ(records, 65534u);
  EXPECT_EQ(palmRecordCount(65534 * kPalmRecordSize + 1, &records), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "The text is too long for a Palm document: 65535 records of at most 65534");
}

TEST_F(PalmDocTest, AMissingTextFileWritesNothing) {
  EXPECT_EQ(writePalmDoc("T", (scratch_ / "none.txt").c_str(), (scratch_ / "out.pdb").c_str()), kErrOpenFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()), (scratch_ / "none.txt").string());
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "out.pdb"));
}

// Line ends as line feeds, a run of them as one (the Palm document keeps
// no gaps between galleys).
std::string linesOf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r' || (c == '\n' && !out.empty() && out.back() == '\n')) continue;
    out += c;
  }
  return out;
}

std::string fromWindows1252(const std::string& bytes) {
  std::string out;
  icu::UnicodeString(bytes.data(), static_cast<int32_t>(bytes.size()), "windows-1252").toUTF8String(out);
  return out;
}

// The export job: the database holds the text of the plain-text export
// without an encoding row (Windows-1252 bytes through the same map), which
// holds pdftotext's words in order.
TEST_F(PalmDocTest, ExportHoldsThePagesText) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  for (const char* name : {"fancyhdr.pdf", "babel.pdf"}) {
    SCOPED_TRACE(name);
    ExportJob text = textJob(bench / name, "plain.txt");
    text.lastPage = 3;
    text.encodingIndex = -1;
    ASSERT_EQ(runJob(&text), 0) << trvGetErrorMsg();
    ExportJob palm = textJob(bench / name, "out.pdb");
    palm.type = kExportPalm;
    palm.lastPage = 3;
    ASSERT_EQ(runJob(&palm), 0) << trvGetErrorMsg();
    const PalmDatabase db = readPalmDatabase(readFile(scratch_ / "out.pdb"));
    ASSERT_EQ(db.error, "");
    EXPECT_FALSE(db.name.empty());
    EXPECT_EQ(linesOf(db.text), linesOf(readFile(scratch_ / "plain.txt")));
    if (!programAvailable("pdftotext")) continue;
    const Words theirs =
        wordsOf(runCommand("pdftotext -q -f 1 -l 4 " + shellQuote((bench / name).string()) + " -", 60).output);
    EXPECT_GE(shareInOrder(wordsOf(fromWindows1252(db.text)), theirs), kWordShareInOrder);
  }
}

TEST_F(PalmDocTest, ExportWritesWindows1252AndAFilePerPage) {
  const auto pdf = writePdf({{{"Price \x80 5 \x93quoted\x94", 72, 700}}, {{"second page", 72, 700}}});
  for (int encoding : {33, 37, 9}) {
    ExportJob job = textJob(pdf, "out.pdb");
    job.type = kExportPalm;
    job.encodingIndex = encoding;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const PalmDatabase db = readPalmDatabase(readFile(scratch_ / "out.pdb"));
    EXPECT_NE(db.text.find("Price \x80 5 \x93quoted\x94"), std::string::npos) << encoding << ": " << db.text;
  }
  std::filesystem::remove(scratch_ / "out.pdb");
  ExportJob pages = textJob(pdf, "out.pdb");
  pages.type = kExportPalm;
  pages.lastPage = 1;
  pages.filePerPage = 1;
  ASSERT_EQ(runJob(&pages), 0) << trvGetErrorMsg();
  std::vector<std::string> files = writtenFiles();
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  const char* words[] = {"Price", "second page"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PalmDatabase db = readPalmDatabase(readFile(scratch_ / files[i]));
    EXPECT_EQ(db.error, "") << files[i];
    EXPECT_NE(db.text.find(words[i]), std::string::npos) << files[i] << ": " << db.text;
  }
}

}  // namespace
}  // namespace folvo::test
