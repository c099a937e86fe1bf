// Palm document databases.
#include "export/palm/palm_doc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/path_utils.h"
#include "core/base/scoped_free.h"
#include "doc/model/document_info.h"
#include "export/job/export_job.h"
#include "export/job/job_outputs.h"
#include "export/palm/palm_compress.h"

namespace {

constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kRecordZeroSize = 16;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kTitleChars = 255;
constexpr uint16_t kPalmDocCompression = 2;
constexpr uint32_t kFirstUniqueId = 0x6F8000;
constexpr unsigned char kRecordAttributes = 0x40;
constexpr unsigned char kStampDate[4] = {0x06, 0xD1, 0x44, 0xAE};
constexpr std::size_t kReadPiece = 1 << 16;

struct FileCloser {
  void operator()(std::FILE* file) const { trvFclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Any early return from writePalmDoc aborts the unfinished file through this deleter.
struct AtomicCloser {
  void operator()(TRVAtomicFile* file) const { trvAtomicFileAbort(file); }
};
using AtomicPtr = std::unique_ptr<TRVAtomicFile, AtomicCloser>;

// Only the low 16 bits are written, so a record count has to pass palmRecordCount first.
void put16(std::string* out, uint32_t value) {
  *out += static_cast<char>(value >> 8 & 0xFF);
  *out += static_cast<char>(value & 0xFF);
}

void put32(std::string* out, uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}

// The name field: at most 31 bytes and a zero; a longer title keeps 28
// and ends in "...".
std::string nameField(const char* title) {
  std::string name = title ? title : "";
  if (name.size() > kNameSize - 1) name = name.substr(0, kNameSize - 4) + "...";
  name.resize(kNameSize, '\0');
  return name;
}

// The fields add up to 78 bytes, which must stay equal to kHeaderSize because the record offsets
// are computed from it. `records` includes record 0.
std::string header(const char* title, std::size_t records) {
  std::string out = nameField(title);
  put16(&out, 0);  // attributes
  put16(&out, 0);  // version
  // Both dates are the same fixed bytes, so the database does not depend on when it is written.
  out.append(reinterpret_cast<const char*>(kStampDate), 4);
  out.append(reinterpret_cast<const char*>(kStampDate), 4);
  for (int i = 0; i < 4; ++i) put32(&out, 0);  // backup date, modification number, application and sort info
  out += "TEXtREAd";
  put32(&out, 0);  // unique-ID seed
  put32(&out, 0);  // next record list
  put16(&out, static_cast<uint32_t>(records));
  return out;
}

// Each entry is four bytes of offset, one of attributes and three of ID. The list's size depends
// only on the number of offsets, which lets writePalmDoc write it first with zeros and overwrite
// it later.
std::string recordList(const std::vector<uint32_t>& offsets) {
  std::string out;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    put32(&out, offsets[i]);
    out += static_cast<char>(kRecordAttributes);
    // The highest index, 65,534, gives 0x707FFE, which still fits the three bytes.
    const uint32_t id = kFirstUniqueId + static_cast<uint32_t>(i);
    out += static_cast<char>(id >> 16 & 0xFF);
    put16(&out, id & 0xFFFF);
  }
  return out;
}

// Gives exactly kRecordZeroSize bytes, which the offset of the first text record relies on.
// `records` counts the text records alone here, unlike in the header.
std::string recordZero(std::size_t textLength, std::size_t records) {
  std::string out;
  put16(&out, kPalmDocCompression);
  put16(&out, 0);
  put32(&out, static_cast<uint32_t>(textLength));
  put16(&out, static_cast<uint32_t>(records));
  put16(&out, kPalmRecordSize);
  put32(&out, 0);
  return out;
}

// The text file read piece by piece and cleaned, each cleaned piece handed
// to `take`. 0, or error 5.
template <typename Take>
int readCleaned(const char* path, Take take) {
  FilePtr in(trvFopen(path, "rb"));
  if (!in) return trvSetError(kErrOpenFailed, "%s", path);
  std::vector<char> piece(kReadPiece + 1);
  bool pending = false;
  // The loop never passes a length of 0 to remove_binary, since that marks the end of the text.
  for (std::size_t n; (n = std::fread(piece.data(), 1, kReadPiece, in.get())) > 0;)
    if (int rc = take(piece.data(), remove_binary(piece.data(), n, &pending))) return rc;
  // fread returns 0 both at the end and on a failure, so the two are told apart here.
  if (std::ferror(in.get())) return trvSetError(kErrOpenFailed, "%s", path);
  // Lets a text that ends in a carriage return get its last line feed.
  return take(piece.data(), remove_binary(piece.data(), 0, &pending));
}

// The text records written as the cleaned text arrives, their offsets kept.
class RecordWriter {
 public:
  // `start` is the file offset where the first text record will land; the stream must already
  // stand there, as the writer counts offsets and never seeks.
  RecordWriter(std::FILE* out, uint32_t start) : out_(out), at_(start) {}

  int take(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
      record_ += text[i];
      if (record_.size() == kPalmRecordSize)
        if (int rc = flush()) return rc;
    }
    return 0;
  }

  // Has to be called once more after the last piece, to write the partly filled record. With
  // nothing collected it does nothing, so a text of exactly 8,192 bytes gets two records and no
  // empty third, as palmRecordCount expects.
  int flush() {
    if (record_.empty()) return 0;
    const std::string packed =
        palmDocCompress(reinterpret_cast<const unsigned char*>(record_.data()), record_.size());
    record_.clear();
    // The offset is noted before `at_` moves past the record. Packed sizes vary, so offsets are
    // known only as the records are written.
    offsets_.push_back(at_);
    if (std::fwrite(packed.data(), 1, packed.size(), out_) != packed.size())
      return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
    at_ += static_cast<uint32_t>(packed.size());
    return 0;
  }

  const std::vector<uint32_t>& offsets() const { return offsets_; }

 private:
  std::FILE* out_;
  uint32_t at_;
  std::string record_;
  std::vector<uint32_t> offsets_;
};

int writeAll(std::FILE* out, const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) return 0;
  return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
}

// The document's title as bytes of the viewer's Latin character set
// (others as '?'), or "" without one.
std::string documentTitle(TRVDoc* doc) {
  uint32_t bytes = 0;
  ScopedFree<char16_t> title(doc ? fpDocGetInfoString(trvDocGetFPDoc(doc), "Title", &bytes) : nullptr);
  // A missing title is no failure, so its error must not stay behind for the caller.
  trvClearError();
  std::string out;
  // A NUL inside the title is left out, never taken for its end.
  for (uint32_t i = 0; title && i < bytes / 2 && out.size() < kTitleChars; ++i)
    if (const char16_t c = title.get()[i]) out += c < 256 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

// Within one piece, "a\r\nb" becomes "a\nb" and "a\r\rb" becomes "a\n\nb": a carriage return is
// only noted, and the byte after it decides what is written.
std::size_t remove_binary(char* buffer, std::size_t length, bool* pendingReturn) {
  std::size_t kept = 0;
  const auto keep = [&](char c) { buffer[kept++] = c; };
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(buffer[i]);
    if (*pendingReturn) {
      *pendingReturn = false;
      keep('\n');
      if (c == '\n') continue;
    }
    // The byte is compared as unsigned, so those from 0x80 up are kept rather than taken for
    // negative values.
    if (c < 9) continue;
    if (c == '\r') *pendingReturn = true;
    else keep(c == '\f' ? '\n' : static_cast<char>(c));
  }
  if (length == 0 && *pendingReturn) {
    *pendingReturn = false;
    keep('\n');
  }
  return kept;
}

int palmRecordCount(std::size_t textLength, std::size_t* records) {
  *records = (textLength + kPalmRecordSize - 1) / kPalmRecordSize;
  // The longest text that passes is 65,534 * 4,096 = 268,427,264 bytes; one more byte needs
  // another record and fails. `*records` is set in either case.
  if (*records <= kPalmMaxTextRecords) return 0;
  return trvSetError(kErrOutOfRange, "The text is too long for a Palm document: %zu records of at most %zu", *records,
                     kPalmMaxTextRecords);
}

// Reads the text twice: first to learn its cleaned length, because the record list and record 0
// stand before the text and need the count, then to compress and write it.
int writePalmDoc(const char* title, const char* textPath, const char* dbPath) {
  std::size_t textLength = 0;
  if (int rc = readCleaned(textPath, [&](const char*, std::size_t n) {
        textLength += n;
        return 0;
      }))
    return rc;
  std::size_t records = 0;
  if (int rc = palmRecordCount(textLength, &records)) return rc;
  // Opened only after the count has passed, so a text that is too long leaves no output begun.
  AtomicPtr out(trvAtomicFileOpen(dbPath));
  if (!out) return trvSetError(kErrOpenFailed, "%s", dbPath);
  const std::size_t listSize = kEntrySize * (records + 1);
  // For 5,000 bytes of text there are two text records, a list of 24 bytes, record 0 at 102 and
  // the first text record at 118.
  const uint32_t zeroAt = static_cast<uint32_t>(kHeaderSize + listSize);
  std::vector<uint32_t> offsets(records + 1, 0);
  // The zero offsets only hold the list's place until the real ones are known.
  if (int rc = writeAll(out->stream, header(title, records + 1) + recordList(offsets))) return rc;
  if (int rc = writeAll(out->stream, recordZero(textLength, records))) return rc;
  RecordWriter writer(out->stream, zeroAt + kRecordZeroSize);
  if (int rc = readCleaned(textPath, [&](const char* text, std::size_t n) { return writer.take(text, n); })) return rc;
  if (int rc = writer.flush()) return rc;
  // The text read twice must be the same text.
  if (writer.offsets().size() != records) return trvSetError(kErrReadFailed, "%s changed while it was read", textPath);
  offsets[0] = zeroAt;
  std::copy(writer.offsets().begin(), writer.offsets().end(), offsets.begin() + 1);
  // Returns to the start of the list, just behind the header, to overwrite the zeros with an
  // equally long list.
  if (std::fseek(out->stream, static_cast<long>(kHeaderSize), SEEK_SET) != 0)
    return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
  if (int rc = writeAll(out->stream, recordList(offsets))) return rc;
  // Ownership is released to the commit, so the deleter does not abort the file as well.
  return trvAtomicFileCommit(out.release());
}

namespace {

// The title, or without one the document's, or the base name of `path`.
std::string palmTitle(TRVDoc* doc, const char* path, const char* title) {
  // An empty but non-null title skips the document's title and goes straight to the base name.
  std::string name = title ? title : documentTitle(doc);
  if (name.empty()) {
    char base[kExportPathSize];
    if (pathBaseName(base, sizeof base, path) == 0) name = base;
  }
  return name;
}

}  // namespace

int convertToPalmDoc(TRVDoc* doc, const char* path, const char* title) {
  return writePalmDoc(palmTitle(doc, path, title).c_str(), path, path);
}

// The title is worked out from `path`, so its base name is used even where the job's output file
// has another name.
int finishPalmFile(ExportJob* job, const char* path, int32_t) {
  const std::string written = jobOutputFile(job, path);
  return convertToPalmDoc(job->layoutDoc, written.c_str(), palmTitle(job->layoutDoc, path, nullptr).c_str());
}
