#pragma once
// A search of one folder by wildcard pattern ("fonts/*.pfb"): names and the
// pattern are compared in lower case; "." and ".." are passed over.
#include <cstddef>

struct FindInDir;

// Opens the search on `path` (folder and pattern) and finds the first match:
// its name as found goes into `name` (when given; at most `length` - 1 bytes,
// always terminated) and `*isFolder` tells whether it is a folder (only when
// folders are included, which match whatever their names). Null without a
// match or when the folder cannot be read (no error), with error 10 "File
// spec. not given in Find in Dir." for a null path, or 4 without memory.
FindInDir* findInDirFirst(const char* path, char* name, std::size_t length, int includeFolders, int* isFolder);

// The next match as above: 1, or 0 when there are no more.
int findInDirNext(FindInDir* search, char* name, std::size_t length, int* isFolder);

// Ends the search; null is ignored.
void findInDirClose(FindInDir* search);
