// The classic files of the corpus turned by qpdf into the forms current
// writers make (objects in object streams under a cross-reference stream;
// AES-128; AES-256 with object streams), in the build's scratch folder at
// test time: each opens with the objects qpdf lists, and shows the same
// pages, fonts, outline and first page as the classic file; saved and opened
// again it passes qpdf's check with the same text, and an encrypted one
// still needs its password, with the same method. The corpus's own files of
// these kinds are held to the same against their classic twins
// (normalized/). The sweep is split in shards that CTest runs side by side.
// Over the sample each file is turned into one of the forms, in turn, so
// that every form meets a third of the files; over the whole corpus each
// file meets all three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/objects/document_record.h"
#include "core/parser/xref.h"
#include "doc/write/save.h"
#include "open_test_support.h"
#include "probe_readings.h"
#include "support/corpus_manifest.h"
#include "support/encrypted_corpus.h"
#include "support/pdf_oracle.h"
#include "support/pdffonts_oracle.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

constexpr int kConvertShards = 6;
constexpr int kRenderEvery = 2;  // the first page of every other file is drawn and compared

struct Variant {
  const char* name;
  const char* qpdfArguments;
  const char* password;  // "" for none
};

// qpdf keeps the stream data as the classic file has it: left to itself it
// decodes and encodes streams again, and a stream it repairs on the way
// would read otherwise than the classic file's.
const Variant kVariants[] = {
    {"objstm", "--stream-data=preserve --object-streams=generate", ""},
    {"aes128", "--stream-data=preserve --encrypt U O 128 --use-aes=y --", "U"},
    {"aes256", "--stream-data=preserve --object-streams=generate --encrypt U O 256 --", "U"},
};

// Files pdftotext or the probe take too long over (pdftotext's 20 seconds).
const std::set<std::string> kTextStalls = {"qpdf/shared-unnamed-field.pdf"};

// Classic files whose reading qpdf's rewrite cannot keep, and why: their
// outline is not compared.
const std::map<std::string, std::string> kOutlineExceptions = {
    {"qpdf/append-page-content.pdf",
     "its newest table frees object 95, which its catalog still names as /Outlines: the one rebuild that the "
     "missing object starts finds its old definition in the file, where qpdf's rewrite drops the reference"},
    {"qpdf/lin-delete-and-reuse.pdf",
     "as above: an update frees the outline (object 67) that the catalog still names"},
};

// Each font of the probe's list (`fonts`, its output for `pdf`) is one
// pdffonts finds in the file, by its object, with its name and type.
void expectFontsAsPdffonts(const std::filesystem::path& pdf, const std::optional<std::string>& fonts) {
  const auto rows = runPdffonts(pdf);
  if (!rows || !fonts) return;
  std::map<int, PdffontsRow> byNumber;
  for (const PdffontsRow& row : *rows) byNumber[row.number] = row;
  std::istringstream lines(*fonts);
  for (std::string line; std::getline(lines, line);) {
    int number = 0, generation = 0, consumed = 0;
    if (std::sscanf(line.c_str(), "%d %d %n", &number, &generation, &consumed) < 2 || number == 0) continue;
    auto row = byNumber.find(number);
    ASSERT_NE(row, byNumber.end()) << line;
    if (row->second.name != "[none]") {
      EXPECT_EQ(line.rfind(row->second.name + " " + row->second.type, consumed), static_cast<std::size_t>(consumed))
          << line;
    }
  }
}

// The numbers of the objects qpdf lists as in use.
std::set<int> qpdfObjects(const std::filesystem::path& pdf, const std::string& password) {
  std::set<int> numbers;
  std::istringstream lines(runQpdf({"--password=" + password, "--show-xref"}, pdf).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    int number = 0, generation = 0;
    if (std::sscanf(line.c_str(), "%d/%d:", &number, &generation) == 2) numbers.insert(number);
  }
  return numbers;
}


// The modern forms the file at `position` among the clean classic files is
// turned into.
std::vector<const Variant*> variantsFor(int position) {
  constexpr int kForms = static_cast<int>(std::size(kVariants));
  // Each shard meets every form too.
  if (!fullCorpus()) return {&kVariants[position / kConvertShards % kForms]};
  std::vector<const Variant*> all;
  for (const Variant& variant : kVariants) all.push_back(&variant);
  return all;
}

class ConvertedCorpusTest : public OpenTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!qpdfAvailable() || probeProgram().empty()) GTEST_SKIP() << "qpdf or the probe missing";
  }
  void TearDown() override {
    fpSetOpenPassword(nullptr, 0);
    fpSetOpenOwnerPassword(nullptr, 0);
    OpenTest::TearDown();
  }

  OpenDocPtr openFile(const std::filesystem::path& pdf, const std::string& password) {
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
    trvClearError();
    return OpenDocPtr(fpDocOpen(pdf.c_str()));
  }

  // The objects of `pdf` as our directory lists them equal qpdf's.
  void expectObjects(FPDoc* doc, const std::filesystem::path& pdf, const std::string& password,
                     const std::string& path) {
    if (doc->xrefRepaired || listedOtherwiseThanQpdf().count(path)) return;  // see there
    std::set<int> ours;
    for (int32_t i = 0; i < doc->xref->count; ++i)
      if (doc->xref->entries[i].inUse) ours.insert(doc->xref->entries[i].number);
    const std::set<int> theirs = qpdfObjects(pdf, password);
    if (!theirs.empty()) {
      EXPECT_EQ(ours, theirs);
    }
  }

  // The classic file's reading, made once for all its modern forms; its
  // first page is drawn when `render`.
  ProbeReading classicReading(const std::filesystem::path& classic, bool render) {
    return probeReading(classic, "", render ? dir_ / "classic.png" : std::filesystem::path());
  }

  // Pages, fonts, outline and (when the classic one was drawn) the first
  // page of `modern` read as those of the classic file; the modern
  // reading, for further checks.
  ProbeReading expectSameReading(const ProbeReading& classic, const std::filesystem::path& modern,
                                 const std::string& password, const std::string& path) {
    const ProbeReading reading =
        probeReading(modern, password, classic.firstPage ? dir_ / "modern.png" : std::filesystem::path());
    expectReadsAs(reading, classic, !kOutlineExceptions.count(path));
    return reading;
  }

  // The error of saving the classic file: 0, or that of an object the
  // reader refuses (the save then writes nothing).
  int classicSaveError(const std::filesystem::path& classic) {
    auto doc = openFile(classic, "");
    const int rc = doc ? fpDocSave((dir_ / "classic-saved.pdf").c_str(), doc.get(), 0, 0, 0) : trvGetError();
    std::filesystem::remove(dir_ / "classic-saved.pdf");
    return rc;
  }

  // Saved and opened again: qpdf's check passes, the text is the classic
  // file's, and an encrypted file still needs its password, with its method.
  // A classic file that does not save refuses the modern one's save alike.
  void expectSavedWhole(FPDoc* doc, const std::filesystem::path& source, const std::string& password,
                        const std::optional<std::string>& text, const std::string& path, int classicError) {
    const auto out = dir_ / "saved.pdf";
    std::filesystem::remove(out);
    if (classicError) {
      EXPECT_EQ(fpDocSave(out.c_str(), doc, 0, 0, 0), classicError);
      return;
    }
    ASSERT_EQ(fpDocSave(out.c_str(), doc, 0, 0, 0), 0) << trvGetErrorMsg();
    const CommandResult check = runCommand("qpdf --check --password=" + shellQuote(password) + " " +
                                           shellQuote(out.string()), 120);
    EXPECT_TRUE(check.status == 0 || check.status == 3) << check.output;
    if (text && !kTextStalls.count(path)) {
      EXPECT_TRUE(pdfText(out, password) == text) << "the text differs";
    }
    if (password.empty()) return;
    EXPECT_EQ(qpdfEncryptionMethods(out, password), qpdfEncryptionMethods(source, password));
    EXPECT_EQ(openFile(out, ""), nullptr);
    EXPECT_EQ(trvGetError(), kErrMismatch);
    EXPECT_NE(openFile(out, password), nullptr) << trvGetErrorMsg();
  }

  void checkVariant(const CorpusFile& file, const Variant& variant, const ProbeReading& classic,
                    const std::optional<std::string>& text, int classicError) {
    SCOPED_TRACE(variant.name);
    const auto modern = dir_ / (std::string(variant.name) + ".pdf");
    const int converted = runCommand(std::string("qpdf ") + variant.qpdfArguments + " " +
                                         shellQuote(file.full().string()) + " " + shellQuote(modern.string()),
                                     120)
                              .status;
    if (converted != 0 && converted != 3) return;  // what qpdf cannot write is no input here
    auto doc = openFile(modern, variant.password);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    expectObjects(doc.get(), modern, variant.password, file.path);
    const ProbeReading reading = expectSameReading(classic, modern, variant.password, file.path);
    if (!*variant.password) expectFontsAsPdffonts(modern, reading.fontList);
    expectSavedWhole(doc.get(), modern, variant.password, text, file.path, classicError);
  }
};

TEST_P(ConvertedCorpusTest, ModernFormsReadAndSaveAsTheClassicFile) {
  int checked = 0;
  for (const auto& [position, file] : cleanClassicShard(GetParam(), kConvertShards)) {
    SCOPED_TRACE(file.path);
    // The classic file is the measure: one the reader refuses has its own tests.
    if (!openFile(file.full(), "")) continue;
    const auto text = kTextStalls.count(file.path) ? std::nullopt : pdfText(file.full(), "");
    const int classicError = classicSaveError(file.full());
    const ProbeReading classic = classicReading(file.full(), position % kRenderEvery == 0);
    for (const Variant* variant : variantsFor(position)) checkVariant(file, *variant, classic, text, classicError);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no clean classic files in this shard";
}

INSTANTIATE_TEST_SUITE_P(Shards, ConvertedCorpusTest, testing::Range(0, kConvertShards));

// The corpus's files with cross-reference streams read as their classic
// twins (normalized/) read, and save whole.
TEST_F(ConvertedCorpusTest, CorpusStreamFilesReadAsTheirClassicTwins) {
  int checked = 0;
  for (const CorpusFile& file : corpusFiles()) {
    // A file without the PDF header is refused, as mutool does (its twin has one).
    if (!file.xrefStream || file.encrypted() || file.check == "bad" || file.version == "-") continue;
    const auto twin = corpusDir() / "normalized" / file.path;
    if (!std::filesystem::exists(twin)) continue;
    SCOPED_TRACE(file.path);
    auto doc = openFile(file.full(), "");
    if (!openFile(twin, "")) continue;
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    expectObjects(doc.get(), file.full(), "", file.path);
    expectSameReading(classicReading(twin, checked % kRenderEvery == 0), file.full(), "", file.path);
    // A file with an object qpdf finds damaged fails the save with that
    // object's error (the save writes nothing it cannot read).
    if (file.check == "ok") {
      const auto text = kTextStalls.count(file.path) ? std::nullopt : pdfText(file.full(), "");
      expectSavedWhole(doc.get(), file.full(), "", text, file.path, classicSaveError(twin));
    }
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no files with cross-reference streams in the corpus";
}

}  // namespace
}  // namespace folvo::test
