// RTF's picture merge.
#include "export/rtfstyle/rtf_pictures.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_encoding.h"
#include "export/job/export_job.h"
#include "export/job/job_outputs.h"
#include "export/rtfstyle/rtf_style.h"

namespace {

constexpr std::size_t kTagRoom = 100;
// 65536 bytes a read, which become 131072 digits when a picture is copied.
constexpr std::size_t kCopyPiece = 1 << 16;

// Gives up the rewrite when a Merge ends early, so that the RTF file keeps its old content.
struct AtomicCloser {
  void operator()(TRVAtomicFile* file) const { trvAtomicFileAbort(file); }
};
using AtomicPtr = std::unique_ptr<TRVAtomicFile, AtomicCloser>;

struct FileCloser {
  void operator()(std::FILE* file) const { trvFclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Widens the marker to 16-bit units and converts it as the text itself was converted, so that a
// byte search finds it. The unit buffer takes its size from the start marker, so a marker passed
// here must fit in that, terminator included.
int tagBytes(const char* marker, std::string* out, const char* which) {
  char16_t units[sizeof kRtfPictureStart];
  std::size_t n = 0;
  for (const char* at = marker; *at; ++at) units[n++] = static_cast<unsigned char>(*at);
  units[n] = 0;
  if (!istrConverterOpen()) {
    out->assign(marker);
    return 0;
  }
  char bytes[kTagRoom];
  const int length = istrConvert(units, bytes, sizeof bytes);
  if (length <= 0) return trvSetError(kErrOutOfMemory, "Cannot create store for ICU parsed image ident %s tag", which);
  out->assign(bytes, static_cast<std::size_t>(length));
  return 0;
}

// Keeps the slash, so a name can be appended directly: "out/a.rtf" gives "out/", and "a.rtf" gives
// an empty string.
std::string folderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, static_cast<std::size_t>(slash - path) + 1) : std::string();
}

// Only a picture this job wrote beside the text is merged: the name
// between two markers never leads anywhere else. (A backslash may stand in
// a name the text's writer escaped; it separates nothing here.)
bool writtenByJob(const std::string& path, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return false;
  int count = 0;
  const char* written = trvGetImageNames(&count);
  // The names lie one after another, each with its terminator; a step is therefore the length plus
  // 1. The match is on the whole path, folder included.
  for (int i = 0; i < count && written; ++i, written += std::strlen(written) + 1)
    if (path == written) return true;
  return false;
}

// One merge, run once. The text is read whole, then written again through an atomic file with
// pictures in place of markers. Only after the commit are the merged pictures dropped, so a
// failure before it leaves both the text and the pictures in place.
class Merge {
 public:
  // The folder comes from the path as given, since picture names are compared with the job's list
  // in that form; jobOutputFile maps a path only where a file is opened.
  Merge(ExportJob* job, const char* rtfPath, int32_t page, float share)
      : job_(job), rtfPath_(jobOutputFile(job, rtfPath)), folder_(folderOf(rtfPath)), page_(page), share_(share) {}

  int run() {
    // Where the progress has to stand at the end, taken before copying moves it.
    const float target = trvProgressGetDone(job_->progress) + share_;
    if (int rc = readRtfFile(rtfPath_.c_str(), &text_)) return rc;
    // Nothing to merge, and the size is a divisor just below.
    if (text_.empty()) return 0;
    perByte_ = share_ / static_cast<float>(text_.size());
    std::string start, end;
    if (int rc = getRtfImageTags(&start, &end)) return rc;
    out_.reset(trvAtomicFileOpen(rtfPath_.c_str()));
    if (!out_) {
      // Copied first, because setting the new error may overwrite the message it quotes.
      const std::string reason = trvGetErrorMsg();
      return trvSetError(kErrOpenFailed, "Failed to open '%s' for image addition. %s", rtfPath_.c_str(), reason.c_str());
    }
    if (int rc = copyMerged(start, end)) return rc;
    // Ownership passes to the commit, so the closer cannot abort the same file afterwards.
    if (int rc = trvAtomicFileCommit(out_.release())) return rc;
    for (const std::string& picture : merged_) dropJobOutput(job_, picture);
    // Makes up for the markers and names, which copyText never counts: with a share of 0.5 and 100
    // of 1000 bytes in markers, the copying adds 0.45 and this the rest.
    if (trvProgressGetDone(job_->progress) < target) trvProgressSetDone(job_->progress, target);
    return 0;
  }

 private:
  // Alternates plain text and pictures. In "ab", start marker, "p.jpg", end marker, "cd" it copies
  // "ab", the bytes of p.jpg as digits, then goes on behind the end marker and copies "cd" as the
  // last piece.
  int copyMerged(const std::string& start, const std::string& end) {
    std::size_t at = 0;
    for (int count = 1;; ++count) {
      const std::size_t found = text_.find(start, at);
      if (found == std::string::npos) return copyText(at, text_.size());
      const std::size_t name = found + start.size();
      const std::size_t close = text_.find(end, name);
      if (close == std::string::npos) return trvSetError(kErrNoSuchObject, "Cannot locate image footer tag within rtf");
      if (int rc = copyText(at, found)) return rc;
      if (int rc = report(count)) return rc;
      if (int rc = copyPicture(std::string_view(text_).substr(name, close - name))) return rc;
      at = close + end.size();
    }
  }

  int report(int count) {
    const int rc = page_ < 0 ? trvProgressMessage(job_->progress, 0, "Inserting Image %d.", count)
                             : trvProgressMessage(job_->progress, 0, "Inserting Image %d on page %d.", count, page_ + 1);
    // A failing progress message counts as a cancel too.
    if (rc || trvProgressCheckCancel(job_->progress)) return kErrUserCancel;
    return 0;
  }

  int copyText(std::size_t from, std::size_t to) {
    if (to > from && std::fwrite(text_.data() + from, 1, to - from, out_->stream) != to - from)
      return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
    // With a share of 0, as from finishRtfFile, the progress stays put.
    if (perByte_ > 0) trvProgressAdvance(job_->progress, perByte_ * static_cast<float>(to - from));
    return 0;
  }

  int copyPicture(std::string_view name) {
    const std::string path = folder_ + std::string(name);
    // A name the job did not write is never opened; it leaves the pointer null and ends in the
    // same error as a file that cannot be opened.
    FilePtr in(writtenByJob(path, name) ? trvFopen(jobOutputFile(job_, path).c_str(), "rb") : nullptr);
    if (!in)
      return trvSetError(kErrOpenFailed, "Cannot open image file\n\t%s\nfor insertion into rtf.\nCannot complete export",
                         path.c_str());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::vector<unsigned char> bytes(kCopyPiece);
    std::vector<char> hex(2 * kCopyPiece);
    for (std::size_t n; (n = std::fread(bytes.data(), 1, bytes.size(), in.get())) > 0;) {
      for (std::size_t i = 0; i < n; ++i) {
        // High half first: byte 0x4F becomes "4f".
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0xF];
      }
      if (std::fwrite(hex.data(), 1, 2 * n, out_->stream) != 2 * n)
        return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
    }
    // A read of 0 bytes ends the loop both at the end of the file and on an error; this tells them
    // apart.
    if (std::ferror(in.get())) return trvSetError(kErrReadFailed, "Cannot read image file '%s'", path.c_str());
    // Only noted here, as the deletion has to wait for the commit.
    merged_.push_back(path);
    return 0;
  }

  ExportJob* job_;
  std::string rtfPath_;  // the file read and rewritten: the job's temporary one
  std::string folder_;
  int32_t page_;
  float share_;
  float perByte_ = 0;
  std::string text_;
  AtomicPtr out_;
  std::vector<std::string> merged_;
};

}  // namespace

int readRtfFile(const char* path, std::string* text) {
  FilePtr in(trvFopen(path, "rb"));
  if (!in) return trvSetError(kErrOpenFailed, "Cannot open rtf file '%s'; reason '%s'", path, std::strerror(errno));
  // Cleared only after the open succeeded, so a file that cannot be opened leaves the caller's
  // text alone.
  text->clear();
  try {
    char piece[kCopyPiece];
    for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, in.get())) > 0;) text->append(piece, n);
  } catch (const std::bad_alloc&) {
    // Growing the string is what can throw here; the error code takes the place of the exception.
    return trvSetError(kErrOutOfMemory, "RTF Buffer");
  }
  if (std::ferror(in.get()))
    return trvSetError(kErrOpenFailed, "Cannot open rtf file '%s'; reason '%s'", path, std::strerror(errno));
  return 0;
}

int getRtfImageTags(std::string* start, std::string* end) {
  if (int rc = tagBytes(kRtfPictureStart, start, "start")) return rc;
  return tagBytes(kRtfPictureEnd, end, "end");
}

int insertRtfImages(ExportJob* job, const char* rtfPath, int32_t page, float share) {
  return Merge(job, rtfPath, page, share).run();
}

int finishRtfFile(ExportJob* job, const char* path, int32_t page) { return insertRtfImages(job, path, page, 0); }
