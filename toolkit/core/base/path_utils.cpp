/*
 * Splits paths by finding an index and copying the parts on either side of it, with templates
 * serving both char and 16-bit text. The searches return the text's length for "not found", which
 * no real match can equal. Every split ends in writeParts, which either fills the wanted outputs
 * or empties them and sets error 1. pathShorten works differently: it edits the caller's path in
 * place and counts UTF-8 characters, so that none is cut.
 */
#include "core/base/path_utils.h"

#include <cstring>

#include "core/base/error_status.h"
#include "core/text/istr.h"

namespace {

template <typename Unit>
bool isSeparator(Unit u) {
  return u == '/' || u == '\\';
}

template <typename Unit>
std::size_t textLength(const Unit* text) {
  if constexpr (sizeof(Unit) == 1) return std::strlen(text);
  else return istrlen(text);
}

// Index of the last separator of the `length` units at `path`, from `first` on;
// `length` when there is none.
template <typename Unit>
std::size_t lastSeparator(const Unit* path, std::size_t length, std::size_t first) {
  // `i` is one past the examined index, so the unsigned counter can stop at `first` without
  // passing below 0.
  for (std::size_t i = length; i > first; --i)
    if (isSeparator(path[i - 1])) return i - 1;
  return length;
}

template <typename Unit>
void clear(Unit* out, std::size_t size) {
  // A size of 0 leaves no room even for the terminator, so nothing is written then.
  if (out && size) out[0] = 0;
}

// Copies `length` units with a terminator into `out` (null: skipped).
template <typename Unit>
bool copyPart(Unit* out, std::size_t size, const Unit* text, std::size_t length) {
  if (!out) return true;
  // Equality fails too, since the terminator needs a unit: 4 units need a size of 5.
  if (length >= size) return false;
  std::memcpy(out, text, length * sizeof(Unit));
  out[length] = 0;
  return true;
}

// Writes the parts [0, firstEnd) and [secondStart, length) of `text`.
template <typename Unit>
int writeParts(Unit* first, std::size_t firstSize, Unit* second, std::size_t secondSize, const Unit* text,
               std::size_t firstEnd, std::size_t secondStart, std::size_t length, const char* tag) {
  if (copyPart(first, firstSize, text, firstEnd) &&
      copyPart(second, secondSize, text + secondStart, length - secondStart))
    return 0;
  // The first part may already be written when the second does not fit, so both are emptied.
  clear(first, firstSize);
  clear(second, secondSize);
  return trvSetError(kErrBufferTooSmall, "%s", tag);
}

template <typename Unit>
int split(Unit* dir, std::size_t dirSize, Unit* name, std::size_t nameSize, const Unit* path, const char* tag) {
  const std::size_t length = textLength(path);
  const std::size_t at = lastSeparator(path, length, 1);
  if (at == length) return writeParts(dir, dirSize, name, nameSize, path, 0, 0, length, tag);
  // "a/b" gives "a" and "/b", while "a\b" gives "a" and "b".
  const std::size_t nameStart = path[at] == '/' ? at : at + 1;
  return writeParts(dir, dirSize, name, nameSize, path, at, nameStart, length, tag);
}

// Index of the last '.' after the first character, or `length`.
std::size_t lastDot(const char* text, std::size_t length) {
  // Stops before index 0, so ".profile" has no extension.
  for (std::size_t i = length; i > 1; --i)
    if (text[i - 1] == '.') return i - 1;
  return length;
}

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
bool isCharacterStart(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Byte offset of character `index` in `text`.
std::size_t characterOffset(const char* text, std::size_t index) {
  std::size_t offset = 0;
  // `seen` grows only at start bytes. An index past the last character gives the text's length, so
  // the end of the last character can be asked for as well.
  for (std::size_t seen = 0; text[offset]; ++offset)
    if (isCharacterStart(text[offset]) && seen++ == index) break;
  return offset;
}

}  // namespace

int pathSplit(char* dir, std::size_t dirSize, char* name, std::size_t nameSize, const char* path) {
  return split(dir, dirSize, name, nameSize, path, "pathSplit");
}

int istrPathSplit(char16_t* dir, std::size_t dirSize, char16_t* name, std::size_t nameSize, const char16_t* path) {
  return split(dir, dirSize, name, nameSize, path, "istrPathSplit");
}

int pathSplitExtension(char* base, std::size_t baseSize, char* ext, std::size_t extSize, const char* path) {
  const std::size_t length = std::strlen(path);
  const std::size_t dot = lastDot(path, length);
  // Without a dot both bounds are the length, which leaves the extension empty. "dir.d/file"
  // splits into "dir" and ".d/file".
  return writeParts(base, baseSize, ext, extSize, path, dot, dot, length, "pathSplitExtension");
}

int pathBaseName(char* out, std::size_t size, const char* path) {
  const std::size_t length = std::strlen(path);
  // Position 0 is examined here, unlike in the splits, so "/a.txt" gives "a". The dot is then
  // sought in the name alone, and dots in folders do not count.
  const std::size_t at = lastSeparator(path, length, 0);
  const char* name = at == length ? path : path + at + 1;
  if (copyPart(out, size, name, lastDot(name, std::strlen(name)))) return 0;
  clear(out, size);
  return trvSetError(kErrBufferTooSmall, "pathBaseName");
}

void pathShorten(char* path) {
  const std::size_t length = std::strlen(path);
  const std::size_t at = lastSeparator(path, length, 1);
  char* name = at == length ? path : path + at + 1;
  std::size_t bytes = std::strlen(name);
  if (bytes <= kMaxNameBytes) return;
  std::size_t count = 0;
  for (const char* p = name; *p; ++p) count += isCharacterStart(*p);
  // Deleting the character at count / 2 - 1 until the name is short enough
  // removes one run of whole characters from the middle: [first, end).
  std::size_t first = 0, end = 0;
  // `c` is the number of characters left. With 300 ASCII characters the run starts at 149 and
  // grows by turns at its end and its start to [127, 172), which leaves 255. Stopping at c = 1
  // keeps `index` from passing below 0 and leaves at least one character.
  for (std::size_t c = count; bytes > kMaxNameBytes && c > 1; --c) {
    const std::size_t index = c / 2 - 1;
    if (first == end) first = end = index;
    std::size_t deleted = index;
    if (index < first) first = index;
    else deleted = end++;
    // Both offsets refer to the unchanged name, as no byte moves until the loop is done; the
    // difference is the character's length, 1 to 4 bytes in valid UTF-8.
    bytes -= characterOffset(name, deleted + 1) - characterOffset(name, deleted);
  }
  const std::size_t from = characterOffset(name, first), to = characterOffset(name, end);
  // The ranges may overlap, hence memmove; the extra byte is the terminator.
  std::memmove(name + from, name + to, std::strlen(name + to) + 1);
}
