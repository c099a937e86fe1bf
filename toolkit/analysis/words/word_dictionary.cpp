/*
 * Reads a word list into one buffer, cuts it at its spaces into an array of pointers, and answers
 * exact and stemmed lookups by binary search. wordDictionaryLoad takes over the buffer of
 * wordListLoad, and the first pointer keeps hold of it for wordDictionaryFree. The lookups only
 * read the array and depend on its words already standing in byte order, since nothing here sorts
 * them.
 */
#include "analysis/words/word_dictionary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/prefs/scramble.h"

namespace {

// Room after the text for its terminator.
constexpr std::size_t kSlack = 10;

// One more than the spaces, the same rule by which wordDictionaryLoad cuts, so the array has
// exactly the slots it fills: "a b c" needs 3, and two spaces in a row yield an empty word.
int countWords(const char* text) {
  int count = 1;
  for (const char* at = text; *at; ++at)
    if (*at == ' ') ++count;
  return count;
}

}  // namespace

char* wordListLoad(const char* path) {
  const int64_t size = trvFileSize(path);
  if (size <= 0 || static_cast<uint64_t>(size) > SIZE_MAX - kSlack) {
    trvSetError(kErrOpenFailed, "Problem openning word list '%s'", path);
    return nullptr;
  }
  const std::size_t length = static_cast<std::size_t>(size);
  auto* text = static_cast<char*>(trvMalloc(length + kSlack, "Word list"));
  if (!text) return nullptr;
  FILE* stream = std::fopen(path, "rb");
  const std::size_t read = stream ? std::fread(text, 1, length, stream) : 0;
  if (stream) std::fclose(stream);
  // A file that did not open counts as 0 bytes read, and since length is above 0 it fails here
  // too.
  if (read != length) {
    std::free(text);
    trvSetError(kErrOpenFailed, "Problem reading '%s'", path);
    return nullptr;
  }
  text[trvDescrambleWordList(text, length)] = 0;
  return text;
}

char** wordDictionaryLoad(int* count, const char* path) {
  *count = 0;
  if (!path || !*path) return nullptr;
  char* text = wordListLoad(path);
  if (!text) return nullptr;
  const int words = countWords(text);
  auto* array = static_cast<char**>(trvMalloc(sizeof(char*) * static_cast<std::size_t>(words), "Word dictionary"));
  if (!array) {
    std::free(text);
    return nullptr;
  }
  int index = 0;
  array[index++] = text;
  for (char* at = text; *at; ++at)
    if (*at == ' ') {
      *at = 0;
      array[index++] = at + 1;
    }
  *count = words;
  return array;
}

void wordDictionaryFree(char** words) {
  if (!words) return;
  std::free(words[0]);
  std::free(words);
}

int dictionaryContains(char* const* words, int count, const char* word) {
  int low = 0, high = count - 1;
  while (words && low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = std::strcmp(words[middle], word);
    if (order == 0) return 1;
    if (order < 0) low = middle + 1;
    else high = middle - 1;
  }
  return 0;
}

int dictionaryContainsStem(const char* word, int count, char* const* words) {
  if (!words || count <= 0 || !word || static_cast<unsigned char>(word[0]) < 'a') return 0;
  std::string key = word;
  while (!key.empty() && key.back() == ' ') key.pop_back();
  // Keeps what follows the last space: "blue cars " is looked up as "cars".
  key = key.substr(key.rfind(' ') == std::string::npos ? 0 : key.rfind(' ') + 1);
  porterStem(key.data());
  key.resize(std::strlen(key.c_str()));
  int low = 0, high = count - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    // Any length of a dictionary word is copied whole before it is stemmed.
    std::string stemmed = words[middle];
    porterStem(stemmed.data());
    // Compared as C strings, up to the first zero, because stemmed keeps its old size when the
    // stem is shorter.
    if (std::strcmp(stemmed.c_str(), key.c_str()) == 0) return 1;
    if (std::strcmp(key.c_str(), words[middle]) > 0) low = middle + 1;
    else high = middle - 1;
  }
  return 0;
}
