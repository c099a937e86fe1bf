// The file header: "%PDF-" and the version, possibly after junk that some
// producers write first (readers accept up to 50 lines of it).
#include <cctype>
#include <charconv>
#include <cstring>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/repair_notes.h"
#include "doc/model/document_open.h"

namespace {

constexpr int kHeaderLines = 50;
constexpr char kHeaderMark[] = "%PDF-";
// The version of a file without a header: the first that object streams
// and cross-reference streams do not need.
constexpr float kHeaderlessVersion = 1.4f;

// "<number> <generation> obj" at the start of `line`.
bool isObjectHeader(const char* line) {
  for (int field = 0; field < 2; ++field) {
    if (!std::isdigit(static_cast<unsigned char>(*line))) return false;
    while (std::isdigit(static_cast<unsigned char>(*line))) ++line;
    if (*line++ != ' ') return false;
  }
  return std::strncmp(line, "obj", 3) == 0;
}

}  // namespace

int fpDocNotPdf(FPDoc* doc) {
  return trvSetError(kErrUnexpectedFormat, "Not a PDF document - '%s'", doc->fileName ? doc->fileName : "");
}

int fpDocReadHeaderless(FPDoc* doc) {
  FPFeed* feed = doc->fileFeed;
  if (fpFeedReset(feed) != 0) return fpDocNotPdf(doc);
  for (int i = 0; i < kHeaderLines; ++i) {
    const char* line = fpFeedReadLine(feed);
    if (!line || !*line) break;
    if (!isObjectHeader(line)) continue;
    doc->headerOffset = 0;
    doc->version = kHeaderlessVersion;
    fpDocNoteRepair(doc, "The file has no %s header: it is read from its start", kHeaderMark);
    return 0;
  }
  return fpDocNotPdf(doc);
}

int fpDocReadHeader(FPDoc* doc) {
  FPFeed* feed = doc->fileFeed;
  for (int i = 0; i < kHeaderLines; ++i) {
    long lineStart = fpFeedTell(feed);
    const char* line = fpFeedReadLine(feed);
    if (!line || !*line) break;
    const char* mark = std::strstr(line, kHeaderMark);
    if (!mark) continue;
    const char* number = mark + sizeof kHeaderMark - 1;
    float version = 0;
    std::from_chars(number, number + std::strlen(number), version);
    long markIndex = mark - line;
    if (int rc = fpFeedSeekLineText(feed, lineStart)) return rc;
    doc->headerOffset = static_cast<int32_t>(fpFeedTell(feed) + markIndex);
    doc->version = version;
    return 0;
  }
  return fpDocNotPdf(doc);
}
