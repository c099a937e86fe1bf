#pragma once
// Splitting and shortening of paths. Both '/' and '\' separate on input.
// Output buffers are the caller's with their sizes; a part that does not fit
// is never cut: the call fails with error 1 and leaves empty outputs.
#include <cstddef>

// Splits `path` at its last separator (position 0 is not examined) into the
// directory before it and the name after it; after a '/' the name keeps the
// '/'. Without a separator the directory is empty and the name is the whole
// path. Either output may be null. Returns 0 or error 1 "pathSplit".
int pathSplit(char* dir, std::size_t dirSize, char* name, std::size_t nameSize, const char* path);

// pathSplit for istr paths (sizes in units); error 1 "istrPathSplit".
int istrPathSplit(char16_t* dir, std::size_t dirSize, char16_t* name, std::size_t nameSize, const char16_t* path);

// Splits at the last '.' that is not the first character (separators do not
// stop the search): the base before it and the extension from the dot on.
// Without such a dot the base is the path and the extension empty. Either
// output may be null. Returns 0 or error 1 "pathSplitExtension".
int pathSplitExtension(char* base, std::size_t baseSize, char* ext, std::size_t extSize, const char* path);

// The name after the last separator without its last extension
// ("c:\dir\file.tar.gz" gives "file.tar"). Returns 0 or error 1 "pathBaseName".
int pathBaseName(char* out, std::size_t size, const char* path);

// Longest file name, in bytes, that the file system takes and pathShorten
// leaves.
constexpr std::size_t kMaxNameBytes = 255;

// Shortens the name part of the UTF-8 `path` in place to 255 bytes by
// deleting whole characters from its middle, so that its start and its end
// (a number and an extension that tell files apart) stay; the directory
// and the separator stay too.
void pathShorten(char* path);
