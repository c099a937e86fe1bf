// Reading a TeX hyphenation file: comments dropped, "\input" followed into
// files of the same folder, the pattern and exception sections gathered.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "edit/hyphen/hyphen_file_internal.h"

namespace {

constexpr int kLineSize = 512;  // lines of up to 511 characters
// The main file is depth 0 and each input adds one. The limit also ends the recursion when a file
// names itself as input.
constexpr int kMaxInputDepth = 16;

enum class Section { none, patterns, exceptions };

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// One reader serves the main file and its inputs, so a section left open at the end of one file is
// still open in the next lines read. `folder` stays that of the main file, and `sections` belongs
// to the caller.
struct Reader {
  std::string folder;
  HyphenSections* sections;
  Section section = Section::none;
};

// The terminating 0 counts as an end, which is what stops the name scan in readInput at the end of
// the line.
bool isWordEnd(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0'; }

bool isBlankLine(const char* line) {
  for (; *line; ++line)
    if (!isWordEnd(*line)) return false;
  return true;
}

// "/a/b/x.tex" gives "/a/b", and a path without a slash gives ".". "/x.tex" gives an empty string,
// which still works because readInput adds the "/" itself.
std::string folderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, static_cast<std::size_t>(slash - path)) : std::string(".");
}

// A bare file name: no folder, no way out of the dictionary's own folder.
bool isBareName(const std::string& name) {
  // Refusing a leading '.' shuts out ".." as well as hidden files. readInput has already turned
  // away an empty name.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name[0] != '.';
}

int readFile(Reader* reader, FILE* file, int depth);

int readInput(Reader* reader, const char* after, int depth) {
  while (*after && isWordEnd(*after)) ++after;
  std::size_t n = 0;
  while (!isWordEnd(after[n])) ++n;
  if (n == 0) return trvSetError(kErrUnexpectedFormat, "/input - parse error");
  const std::string name(after, n);
  if (depth >= kMaxInputDepth)
    return trvSetError(kErrLimitCheck, "Hyphenation dictionary '%s.tex' nests inputs too deeply", name.c_str());
  const std::string path = reader->folder + "/" + name + ".tex";
  // A name that is not bare is never opened and ends in the same error as a missing file.
  std::unique_ptr<FILE, FileCloser> file(isBareName(name) ? std::fopen(path.c_str(), "rb") : nullptr);
  if (!file) return trvSetError(kErrOpenFailed, "Hyphenation dictionary '%s.tex'", name.c_str());
  return readFile(reader, file.get(), depth + 1);
}

std::string& sectionText(Reader* reader) {
  return reader->section == Section::patterns ? reader->sections->patterns : reader->sections->exceptions;
}

void addSectionLine(Reader* reader, std::string line) {
  // A '}' closes the section only on a line without '{', so a brace pair inside a token does not
  // end it early. A line such as "a1b }" adds "a1b " and closes; text after the brace is dropped.
  if (line.find('{') == std::string::npos) {
    const std::size_t close = line.find('}');
    if (close != std::string::npos) {
      sectionText(reader) += line.substr(0, close);
      sectionText(reader) += '\n';
      // This comes after both appends because sectionText chooses its string by the current
      // section.
      reader->section = Section::none;
      return;
    }
  }
  sectionText(reader) += line;
  // Cutting a comment also removes the line's own newline. Without this one, the last token would
  // run into the first token of the next line.
  sectionText(reader) += '\n';
}

// A line outside the sections: an input, a section's start, or nothing.
int readOutsideLine(Reader* reader, const char* line, int depth) {
  // Inputs are followed only outside a section, and "\input" is tested before the section markers.
  // The 6 is the length of "\input".
  if (const char* input = std::strstr(line, "\\input")) return readInput(reader, input + 6, depth);
  static const struct {
    const char* marker;
    Section section;
  } kMarkers[] = {{"\\patterns{", Section::patterns}, {"\\hyphenation{", Section::exceptions}};
  for (const auto& m : kMarkers)
    if (const char* start = std::strstr(line, m.marker)) {
      reader->section = m.section;
      // The rest of the marker's line is already section text and may even close it:
      // "\patterns{a1b}" opens, adds "a1b" and closes in one call.
      addSectionLine(reader, start + std::strlen(m.marker));
      return 0;
    }
  return 0;
}

int readFile(Reader* reader, FILE* file, int depth) {
  char line[kLineSize];
  while (std::fgets(line, sizeof line, file)) {
    // Comments are cut before anything else is examined, so a brace or an "\input" behind '%' has
    // no effect.
    if (char* comment = std::strchr(line, '%')) *comment = '\0';
    if (isBlankLine(line)) continue;
    if (reader->section != Section::none) {
      addSectionLine(reader, line);
    } else if (int rc = readOutsideLine(reader, line, depth)) {
      // An error in a nested input comes back through each level and stops the whole load.
      return rc;
    }
  }
  return 0;
}

}  // namespace

int loadMergeRemoveComments(const char* path, HyphenSections* sections) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return trvSetError(kErrOpenFailed, "Hyphenation dictionary '%s'", path);
  Reader reader{folderOf(path), sections};
  return readFile(&reader, file.get(), 0);
}
