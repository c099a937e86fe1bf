#pragma once
// The word dictionary behind de-hyphenation: the word-list file (Folvo.dat,
// its words in the scrambled form of core/prefs/scramble.h) read whole and
// split into a sorted array of lower-case words.

// The file's bytes, turned back into plain text and zero-terminated, in a
// new buffer for the caller to free. Null with error 5 "Problem openning word
// list '<path>'" (missing or empty), 5 "Problem reading '<path>'", or 4
// "Word list".
char* wordListLoad(const char* path);

// The words of the word list at `path`: an array of word pointers into one
// buffer, both freed by wordDictionaryFree, with their number in `*count`.
// A null or empty path gives null, a count of 0 and no error; a failure
// gives null with the error of wordListLoad or 4 "Word dictionary".
char** wordDictionaryLoad(int* count, const char* path);

// Frees an array from wordDictionaryLoad; null is ignored.
void wordDictionaryFree(char** words);

// 1 when `word` is one of the `count` words (a binary search in byte order).
int dictionaryContains(char* const* words, int count, const char* word);
