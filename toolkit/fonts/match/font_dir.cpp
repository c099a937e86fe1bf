// Reading fonts.dir, the index of the built-in fonts folder.
#include "fonts/match/font_dir.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/text/char_class.h"
#include "fonts/cmap/cmap_load_internal.h"

namespace {

// Longer lines are no font descriptions; they are passed over.
constexpr std::size_t kMaxLineLength = 1024;

// The fields of one line: the file name, then the description's fields.
struct DirLine {
  std::string file;
  std::string family;
  std::string weight;
  // Kept as written, unlike the lower-cased fields: storeEntry looks only at its first letter and
  // lowers that itself.
  std::string slant;
  std::string setwidth;
};

// Lower-cased (A-Z and the Latin-1 capitals), with `dropSpaces` also without blanks.
std::string lowered(const std::string& text, bool dropSpaces) {
  std::string out;
  for (char c : text) {
    if (dropSpaces && c == ' ') continue;
    out.push_back(static_cast<char>(toLowerChar(static_cast<unsigned char>(c))));
  }
  return out;
}

// The file name ends at the first blank (file names may hold "-"); the
// description starts at the first "-" after it.
bool splitLine(const std::string& line, DirLine* out) {
  // For "a.pfb -adobe-New Times-Bold-I-Normal--0" the file is "a.pfb" and the five fields are
  // "adobe", "New Times", "Bold", "I" and "Normal", stored as family "newtimes", weight "bold",
  // slant "I" and setwidth "normal". A line that starts with a blank, or has none, is refused.
  const std::size_t blank = line.find_first_of(" \t");
  if (blank == 0 || blank == std::string::npos) return false;
  out->file = line.substr(0, blank);
  const std::size_t dash = line.find('-', blank);
  if (dash == std::string::npos) return false;
  std::vector<std::string> fields;
  for (std::size_t at = dash + 1;;) {
    const std::size_t next = line.find('-', at);
    fields.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
    // The fifth field ends at its own dash, so the rest of the description is never split.
    if (next == std::string::npos || fields.size() == 5) break;
    at = next + 1;
  }
  // foundry, family, weight, slant, setwidth
  if (fields.size() < 5) return false;
  out->family = lowered(fields[1], true);
  out->weight = lowered(fields[2], false);
  out->slant = fields[3];
  out->setwidth = lowered(fields[4], false);
  // An empty family must not get through: the matchers search for the family inside the wanted
  // name, and an empty text is found in every name.
  return !out->family.empty() && fpCMapNameIsSafe(out->file.c_str());
}

char* copyText(const std::string& text) {
  auto* copy = static_cast<char*>(trvMalloc(text.size() + 1, "BuiltInFonts"));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Also works on a half-filled entry, since free accepts null. The program in rawFont is left
// alone.
void freeEntry(BuiltInFont* entry) {
  std::free(entry->family);
  std::free(entry->file);
  std::free(entry->weight);
  std::free(entry->setwidth);
}

// Fills one entry with its own copies of the texts. The reset leaves rawFont null, which marks the
// program as not yet loaded. On failure the copies already made are freed here, so the caller has
// nothing to undo for this entry.
int storeEntry(const DirLine& line, BuiltInFont* entry) {
  *entry = BuiltInFont{};
  entry->family = copyText(line.family);
  entry->file = copyText(line.file);
  entry->weight = copyText(line.weight);
  entry->setwidth = copyText(line.setwidth);
  const char slant =
      line.slant.empty() ? 'r' : static_cast<char>(toLowerChar(static_cast<unsigned char>(line.slant[0])));
  // Only the first letter counts: "I" and "o" are slanted, while "r", "ri" and an empty field are
  // upright.
  entry->upright = slant != 'i' && slant != 'o';
  if (entry->family && entry->file && entry->weight && entry->setwidth) return 0;
  freeEntry(entry);
  return kErrOutOfMemory;
}

// Takes the whole first line, so the next read starts at the first font.
int readCount(std::istream& in, int32_t* count) {
  std::string first;
  std::getline(in, first);
  // from_chars skips no leading blanks, so they are passed here.
  std::size_t start = first.find_first_not_of(" \t");
  if (start == std::string::npos) start = first.size();
  *count = 0;
  // "12 fonts" gives 12. Without a leading number, or with one too large for int32_t, the count
  // stays 0 and the index is refused.
  std::from_chars(first.data() + start, first.data() + first.size(), *count);
  return *count > 0 ? 0 : trvSetError(kErrUnexpectedFormat, "Font directory scanning not implemented");
}

// The lines of an index read from `in` into `fonts`.
int readIndex(std::istream& in, BuiltInFonts* fonts) {
  int32_t count = 0;
  if (int rc = readCount(in, &count)) return rc;
  std::vector<DirLine> lines;
  // The size is tested before a line is read, and passed-over lines do not use up the count: with
  // a count of 2 and a malformed first line, the next two good ones are kept. A file with fewer
  // lines just ends the loop.
  for (std::string line; static_cast<int32_t>(lines.size()) < count && std::getline(in, line);) {
    DirLine fields;
    // A line holding a zero byte is no text: its fields would end early.
    const bool text = line.size() <= kMaxLineLength && line.find('\0') == std::string::npos;
    if (text && splitLine(line, &fields)) lines.push_back(std::move(fields));
  }
  // The extra element keeps the size above zero when no line was accepted; that gives an empty
  // index, not an error.
  auto* entries = static_cast<BuiltInFont*>(trvMalloc(sizeof(BuiltInFont) * (lines.size() + 1), "BuiltInFonts"));
  if (!entries) return kErrOutOfMemory;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (storeEntry(lines[k], &entries[k]) == 0) continue;
    // Entry k has already freed its own texts in storeEntry, so only the ones before it are
    // undone.
    for (std::size_t done = 0; done < k; ++done) freeEntry(&entries[done]);
    std::free(entries);
    return kErrOutOfMemory;
  }
  // Set only once every entry is stored, so a failed read leaves `fonts` as it was.
  fonts->entries = entries;
  fonts->count = static_cast<int32_t>(lines.size());
  return 0;
}

}  // namespace

int fpReadFontsDir(BuiltInFonts* fonts, const char* folder) {
  const std::string path = std::string(folder) + "/fonts.dir";
  std::ifstream in(path);
  if (!in) return trvSetError(kErrOpenFailed, "%s", path.c_str());
  return readIndex(in, fonts);
}

int fpParseFontsDir(BuiltInFonts* fonts, const char* text, std::size_t length) {
  // Copied by length, so the text needs no terminating zero, and zero bytes inside it reach the
  // check in readIndex.
  std::istringstream in(std::string(text, length));
  return readIndex(in, fonts);
}

void fpBuiltInFontsClear(BuiltInFonts* fonts) {
  // Clearing an index that is already empty does nothing, as its count is 0 and its entries null.
  for (int32_t k = 0; k < fonts->count; ++k) freeEntry(&fonts->entries[k]);
  std::free(fonts->entries);
  *fonts = BuiltInFonts{};
}

void fpFreeBuiltInFonts(FPDoc* doc) {
  if (!doc->builtInFonts) return;
  fpBuiltInFontsClear(doc->builtInFonts);
  std::free(doc->builtInFonts);
  // With the pointer null, a second call returns at once and a later substitution reads the index
  // anew.
  doc->builtInFonts = nullptr;
}
