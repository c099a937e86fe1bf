#pragma once
// The folder of the installed fonts, which the font lists and the matching
// of missing fonts read.
#include <string>
#include <vector>

// The first line of `path` (a fontpath.txt) without surrounding blanks, so a
// folder named with blanks stays whole; empty when it cannot be read.
std::string readFontPathFile(const std::string& path);

// The first of `candidates` that exists, else the folder that
// `fontPathFile` names, else empty after telling the user how to name one.
std::string chooseSystemFontPath(const std::vector<std::string>& candidates, const std::string& fontPathFile);

// fontconfig's font folders as candidates, then fontpath.txt beside the
// program's data files.
std::string getSystemFontPath();
