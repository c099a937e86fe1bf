#pragma once
// The word dictionary behind de-hyphenation: the word-list file (Folvo.dat,
// its words in the scrambled form of core/prefs/scramble.h) read whole and
// split into a sorted array of lower-case words; and the de-hyphenation
// test that asks it (or the application's spell checker) whether a word
// broken at a line end is one word.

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

// 1 when the last space-separated word of `word` (trailing spaces left out)
// matches a dictionary word once both are stemmed: a binary search that
// orders the stemmed key against the unstemmed words. 0 for an empty
// dictionary or a word that does not start with a letter from 'a' on.
int dictionaryContainsStem(const char* word, int count, char* const* words);

// Stems a lower-case 8-bit word in place (Porter's algorithm); words of
// fewer than 3 characters stay.
void porterStem(char* word);

// 1 when the two parts of a word broken at a line end (the first without
// its hyphen) are one word and the hyphen goes, 0 when the break stays:
// parts in different fonts never join; a second part that is a common
// suffix always does; otherwise the application's word callback (of the
// toolkit record) is asked, else the toolkit record's word dictionary.
int dehyphenate(const char16_t* first, const char16_t* second, const char* firstFont, const char* secondFont);
