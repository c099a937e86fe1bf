// The file header: "%PDF-" and the version, possibly after junk that some
// producers write first (readers accept up to 50 lines of it).
#include <charconv>
#include <cstring>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "doc/model/document_open.h"

namespace {

constexpr int kHeaderLines = 50;
constexpr char kHeaderMark[] = "%PDF-";

}  // namespace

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
  return trvSetError(kErrUnexpectedFormat, "Not a PDF document - '%s'", doc->fileName ? doc->fileName : "");
}
